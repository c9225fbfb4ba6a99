#pragma once

// The picture browser's fixed messages, each shown in the HTML message box
// or, when that cannot show, in a plain box with its own text.
enum class BrowserMessage {
    NoSelection,
    CannotFind,
    FormatNotSupported,
    SelectPictureType,
    NoPicturesFound,
};

void ShowBrowserMessage(BrowserMessage message);
