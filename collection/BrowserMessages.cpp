/*
 * Shows a fixed message by looking its enum value up in a table and handing both of its texts to
 * ReportMessage.
 */
#include "BrowserMessages.h"

#include "HtmlMessage.h"

namespace {

// The box's text and the plain fallback's, which pads it with blanks.
struct MessageRow {
    BrowserMessage message;
    const char* html;
    const char* plain;
};
// The texts are decoded as Latin-1, so characters outside it would come out wrong here.
constexpr MessageRow kMessages[] = {
    {BrowserMessage::NoSelection, "Please select a picture first.",
     "Please select a picture first.    "},
    {BrowserMessage::CannotFind, "Unable to find selected picture.",
     "Unable to find selected picture.    "},
    {BrowserMessage::FormatNotSupported, "File format is not supported.",
     "File format is not supported.    "},
    {BrowserMessage::SelectPictureType, "Please select a JPEG, GIF, BMP, PNG picture first.",
     "Please select a JPEG, GIF, BMP, PNG picture first.    "},
    {BrowserMessage::NoPicturesFound, "No pictures were found. Please change your filters.",
     "No pictures were found. Please change your filters.   "},
};

} // namespace

void ShowBrowserMessage(BrowserMessage message) {
    // A value without a row falls through the loop and shows nothing, with no error, so a new
    // BrowserMessage needs its row here too.
    for (const MessageRow& row : kMessages) {
        if (row.message == message) {
            ReportMessage(QString::fromLatin1(row.html), QString::fromLatin1(row.plain));
            return;
        }
    }
}
