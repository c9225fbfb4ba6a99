#pragma once

#include "MessagePages.h"
#include "ui/ModalScript.h"

#include <QList>
#include <QString>
#include <QStringList>

// The reporting convention every window follows: the HTML text in the HTML
// message box; when its page cannot be written, the plain text in a
// task-modal box captioned "Orvane".
//
// Arguments named ...Html are HTML: the program's own markup stays as it is
// ("<p>" breaks the line), and a text from outside the program (a file or
// folder name, a keyword, a caption read from a file) goes through
// HtmlEscape (HtmlEscape.h) before it is put into one. Plain texts are shown
// as they are.

// Writes message.htm with the text and shows it at 800 x 150, captioned
// " Orvane". The box is shown even when the page could not be written;
// returns false then.
bool ShowHtmlMessage(const QString& messageHtml);

// ShowHtmlMessage, then the plain box with the icon when the page failed.
void ReportMessage(const QString& messageHtml, const QString& plainText,
                   host::ui::MessageIcon icon = host::ui::MessageIcon::Error);

// One of a window's fixed messages: the box's text and the plain fallback's,
// which pads it with blanks of its own. Windows keep theirs in one table.
struct MessageText {
    const char* html;
    const char* plain;
};
void ReportMessage(const MessageText& text,
                   host::ui::MessageIcon icon = host::ui::MessageIcon::Error);

// What a window says when a page of its own cannot be written into the work
// folder.
inline constexpr MessageText kFreeSomeSpace{"Please free some space on your hard drive first.",
                                            "Please free some space on your hard drive first.    "};

// A Yes/No question (never the HTML box); true for Yes.
bool AskQuestion(const QString& plainText);

// A dialog's Help button: writes help.htm with the title, the paragraphs and
// the "Print Help" link, and shows it centred at this size, captioned
// " Help". When help.htm cannot be written no box opens on it: the user is
// asked to free some space (kFreeSomeSpace) instead.
void ShowHelpPage(const QString& titleHtml, const QList<HelpParagraph>& paragraphs, int width,
                  int height);

// After a Resize All: the pictures that were not resized, listed in help.htm
// (the names are escaped there), in a 250 x 350 box captioned " Failed To Resize:";
// when help.htm cannot be written, the same list as a message.
void ShowFailedResizeList(const QStringList& fileNames);
