#include "PageGuard.h"

#include <span>

namespace {

struct GuardRule {
    bool guarded;
    bool printLinkAllowed;
    std::span<const char16_t* const> endings;
};

constexpr const char16_t* kPageEndings[] = {u".htm"};
constexpr const char16_t* kPageAndPictureEndings[] = {u".htm", u".jpg", u".gif", u".bmp", u".png"};

constexpr GuardRule kPages{true, false, kPageEndings};
constexpr GuardRule kPagesAndPrint{true, true, kPageEndings};
constexpr GuardRule kPagesAndPictures{true, false, kPageAndPictureEndings};
constexpr GuardRule kNoGuard{false, false, {}};

struct OwnerRow {
    PageOwner owner;
    const GuardRule& rule;
};

constexpr OwnerRow kOwners[] = {
    {PageOwner::HtmlMessageBox, kPagesAndPrint},
    {PageOwner::HelpWizard, kPagesAndPrint},
    {PageOwner::ExtendedPictureInfo, kPagesAndPrint},
    {PageOwner::SlideShowSettings, kPages},
    {PageOwner::PictureNavigation, kPages},
    {PageOwner::PictureBrowser, kPages},
    {PageOwner::SelectFilters, kPages},
    {PageOwner::QuickResizeRotate, kPages},
    {PageOwner::ResizeAll, kPages},
    {PageOwner::ResizePictureOptions, kPages},
    {PageOwner::AlbumBuilder, kPages},
    {PageOwner::AlbumPlayer, kPages},
    {PageOwner::PlayerMessageBox, kPages},
    {PageOwner::PlayerSlideShowSettings, kPages},
    {PageOwner::PageNavigation, kPages},
    {PageOwner::PlayerResizePicture, kPages},
    {PageOwner::ScreensaverPreview, kPages},
    {PageOwner::MainViewer, kPagesAndPictures},
    {PageOwner::DonationPage, kNoGuard},
    {PageOwner::TextOptions, kNoGuard},
    {PageOwner::ScreensaverAlbumPlayer, kNoGuard},
};

const GuardRule& ruleFor(PageOwner owner) {
    for (const OwnerRow& row : kOwners) {
        if (row.owner == owner)
            return row.rule;
    }
    return kPages;
}

// The pages and pictures a guarded window may show are local files, reported
// as Windows paths. An address with a scheme of its own ("http:", "ftp:",
// "mailto:") or a network share would leave the program's pages even when
// it ends like one of them, so guarded windows refuse it.
bool isRemoteAddress(const QString& url) {
    if (url.startsWith(QLatin1String("\\\\")) || url.startsWith(QLatin1String("//")))
        return true;
    const qsizetype colon = url.indexOf(u':');
    if (colon < 2)
        return false; // no scheme, or a drive letter
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = url.at(i);
        const bool schemeChar = c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar || c.unicode() > 0x7f)
            return false;
    }
    return url.at(0).isLetter();
}

} // namespace

bool PageGuardCancels(PageOwner owner, const QString& url) {
    const GuardRule& rule = ruleFor(owner);
    if (!rule.guarded || url.isEmpty())
        return false;
    if (rule.printLinkAllowed && url == QStringView(kPrintLink))
        return false;
    if (isRemoteAddress(url))
        return true;
    const QString ending = url.right(4).toLower();
    for (const char16_t* allowed : rule.endings) {
        if (ending == QStringView(allowed))
            return false;
    }
    return true;
}
