#pragma once

#include <QString>

// The windows that show pages in a CWebBrowser2. Each applies its own page
// guard in BeforeNavigate2, so a link in a generated page never leaves the
// program's own pages.
enum class PageOwner {
    // ".htm" and the print link
    HtmlMessageBox,
    HelpWizard,
    ExtendedPictureInfo,
    // ".htm" only
    SlideShowSettings,
    PictureNavigation,
    PictureBrowser,
    SelectFilters,
    QuickResizeRotate,
    ResizeAll,
    ResizePictureOptions,
    AlbumBuilder,
    AlbumPlayer,
    PlayerMessageBox,
    PlayerSlideShowSettings,
    PageNavigation,
    PlayerResizePicture,
    ScreensaverPreview,
    // ".htm" and the four picture endings
    MainViewer,
    // no guard: every address is let through
    DonationPage,
    TextOptions,
    ScreensaverAlbumPlayer,
};

// The one link that prints the page it is on.
inline constexpr char16_t kPrintLink[] = u"javascript:window.print()";

// True when the owner's guard cancels a navigation to this URL (the text
// BeforeNavigate2 reports: local files as Windows paths).
bool PageGuardCancels(PageOwner owner, const QString& url);
