#pragma once

#include "ui/ModalScript.h"

#include <QString>

// The reporting convention every window follows: the HTML text in the HTML
// message box; when its page cannot be written, the plain text in a
// task-modal box captioned "Orvane".

// Writes message.htm with the text and shows it at 800 x 150, captioned
// " Orvane". The box is shown even when the page could not be written;
// returns false then.
bool ShowHtmlMessage(const QString& htmlText);

// ShowHtmlMessage, then the plain box with the icon when the page failed.
void ReportMessage(const QString& htmlText, const QString& plainText,
                   host::ui::MessageIcon icon = host::ui::MessageIcon::Error);

// A Yes/No question (never the HTML box); true for Yes.
bool AskQuestion(const QString& plainText);
