/*
 * Checks row by row which addresses PageGuardCancels stops for which owner of a page. It works on
 * the owner and the text of the URL alone, so no page is loaded and the paths need not exist.
 */
#include "PageGuard.h"

#include <gtest/gtest.h>

namespace {

struct GuardCase {
    PageOwner owner;
    const char* url;
    // True when the navigation is to be stopped, the same sense as the cancel flag of
    // BeforeNavigate2.
    bool cancelled;
};

} // namespace

TEST(PageGuardTest, EachOwnerLetsThroughOnlyItsEndings) {
    const GuardCase cases[] = {
        // The empty URL passes everywhere.
        {PageOwner::HtmlMessageBox, "", false},
        {PageOwner::PictureBrowser, "", false},
        {PageOwner::MainViewer, "", false},
        // The print link: exact, and only where printing links are allowed.
        {PageOwner::HtmlMessageBox, "javascript:window.print()", false},
        {PageOwner::HelpWizard, "javascript:window.print()", false},
        {PageOwner::ExtendedPictureInfo, "javascript:window.print()", false},
        {PageOwner::HtmlMessageBox, "JAVASCRIPT:WINDOW.PRINT()", true},
        {PageOwner::HtmlMessageBox, "javascript:window.print(); ", true},
        {PageOwner::PictureBrowser, "javascript:window.print()", true},
        {PageOwner::MainViewer, "javascript:window.print()", true},
        // Endings are compared lower-cased.
        {PageOwner::SlideShowSettings, "C:\\Program Files\\Orvane\\Albums\\help.htm", false},
        {PageOwner::AlbumBuilder, "C:\\Program Files\\Orvane\\Albums\\PREVIEW.HTM", false},
        {PageOwner::HtmlMessageBox, "C:\\Pics\\a.HtM", false},
        {PageOwner::PictureBrowser, "C:\\Pics\\a.html", true},
        {PageOwner::PictureBrowser, "C:\\Pics\\a.jpg", true},
        {PageOwner::ResizeAll, "htm", true},
        // The main window also takes the four picture endings.
        {PageOwner::MainViewer, "C:\\Pics\\beach.PNG", false},
        {PageOwner::MainViewer, "C:\\Pics\\beach.jpg", false},
        {PageOwner::MainViewer, "C:\\Pics\\beach.gif", false},
        {PageOwner::MainViewer, "C:\\Pics\\beach.bmp", false},
        {PageOwner::MainViewer, "C:\\Pics\\beach.tif", true},
        {PageOwner::MainViewer, "C:\\Program Files\\Orvane\\Albums\\page.htm", false},
        // Remote addresses never pass a guard, whatever they end in.
        {PageOwner::HtmlMessageBox, "http://x/y.htm", true},
        {PageOwner::MainViewer, "https://example.org/beach.jpg", true},
        {PageOwner::AlbumPlayer, "ftp://x/album.htm", true},
        {PageOwner::PictureNavigation, "mailto:someone@example.org?subject=a.htm", true},
        {PageOwner::HelpWizard, "\\\\server\\share\\page.htm", true},
        {PageOwner::HelpWizard, "//server/share/page.htm", true},
        {PageOwner::HelpWizard, "javascript:location='a.htm'", true},
        // Drive letters are no schemes.
        {PageOwner::ScreensaverPreview, "D:\\Album\\logo.htm", false},
        {PageOwner::PlayerMessageBox, "z:/tmp/message.htm", false},
        // Owners without a guard let everything through.
        {PageOwner::DonationPage, "https://payments.example.org/donate", false},
        {PageOwner::TextOptions, "C:\\Pics\\a.jpg", false},
        {PageOwner::ScreensaverAlbumPlayer, "http://x/y.gif", false},
    };
    // All rows share one expectation, so the message has to name the owner's number and the URL.
    for (const GuardCase& c : cases) {
        EXPECT_EQ(PageGuardCancels(c.owner, QString::fromLatin1(c.url)), c.cancelled)
            << "owner " << int(c.owner) << " url \"" << c.url << "\"";
    }
}
