#pragma once

#include "files/Status.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pages the HTML message box shows, as text. Arguments named ...Html are
// HTML already: the program's own markup ("<p>" line breaks) stays as it is,
// and a caller that inserts a text from outside the program (a file name, a
// keyword) passes it through HtmlEscape first.

// The generated pages' names in the work folder.
inline constexpr QLatin1String kMessagePageName("message.htm");
inline constexpr QLatin1String kHelpPageName("help.htm");

// What every generated message and help page starts with; the shortcuts
// panel's page starts the same way.
QString PageHead();
// The body element: white page, white links, no context menu; the scroll
// bars only where a page may be longer than its box.
enum class PageScroll { No, Yes };
QString PageBody(PageScroll scroll);

// message.htm: the message centred in large bold black Verdana.
QString MessagePageText(const QString& messageHtml);

// One paragraph of a help page in its colour ("black", or "red" for a tip).
struct HelpParagraph {
    QString colour;
    QString textHtml;
    friend bool operator==(const HelpParagraph&, const HelpParagraph&) = default;
};

// help.htm of a dialog's Help button: the underlined navy title, the
// paragraphs, and the "Print Help" link.
QString HelpPageText(const QString& titleHtml, const QList<HelpParagraph>& paragraphs);

// help.htm listing the pictures a Resize All could not resize, one per line.
// The names are escaped here: they come from the user's folders.
QString FailedResizePageText(const QStringList& fileNames);

// Writes a generated page whole (text mode, replacing the old one). A failure
// when the file cannot be written; the old page then stays as it was, so a
// view navigated to it shows what it held before. The program keeps a record
// of each page it wrote, as it wrote it.
host::Status WriteGeneratedPage(const QString& path, const QString& pageText);

// Varn and the album player write pages of the same names into the folder
// they share. Each removes only what it made: a page is removed when this
// program wrote it and it is still the file that program wrote (a page the
// other program wrote over it since is the other's).
void RemoveGeneratedPage(const QString& path);
// Every page this program wrote, as above.
void RemoveGeneratedPages();
