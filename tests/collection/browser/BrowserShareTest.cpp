// The browser's Share button: albums need two pictures, and the album
// builder gets every picture of the folder in row order; a mosaic chosen
// for viewing ends the browser.

#include "PictureBrowserFixture.h"

namespace {

using namespace browsertest;

class BrowserShareTest : public PictureBrowserTest {};

TEST_F(BrowserShareTest, AlbumsAreOfferedFromTwoPicturesAndGetThemAll) {
    struct Case {
        const char* name;
        QStringList files;
        bool offered;
    };
    const Case cases[] = {
        {"one picture: mosaics only", {"a.jpg"}, false},
        {"two pictures", {"b.jpg", "a.jpg"}, true},
    };
    for (const Case& c : cases) {
        const QString folderPath = QStringLiteral("D:\\Share%1").arg(c.files.size());
        pictures(folderPath, c.files);
        writeVarnIni("Folder:" + folderPath);
        Browser browser(storedSettings, knownDrives);
        bool offered = !c.offered;
        QStringList handed;
        browser.chooseSharing = [&](CPictureBrowserDlg&, bool albums) {
            offered = albums;
            return albums ? 1 : 2;
        };
        browser.buildAlbum = [&](CPictureBrowserDlg&, const QStringList& list) { handed = list; };
        run(browser, [&](Browser& b) { b.clickControl(Browser::IDC_SHARE); });
        EXPECT_EQ(offered, c.offered) << c.name;
        if (c.offered)
            EXPECT_EQ(handed, (QStringList{folderPath + "\\a.jpg", folderPath + "\\b.jpg"}))
                << c.name;
        else
            EXPECT_TRUE(handed.isEmpty()) << c.name;
    }
}

TEST_F(BrowserShareTest, AMosaicChosenForViewingEndsTheBrowserAndNoneKeepsItOpen) {
    pictures("D:\\Pics", {"a.jpg"});
    writeVarnIni("Folder:D:\\Pics");
    const QString trip = QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\Trip.pmf");
    Browser browser(storedSettings, knownDrives);
    browser.chooseSharing = [](CPictureBrowserDlg&, bool) { return 2; };
    QStringList answers{QString(), trip};
    browser.makeMosaic = [&](CPictureBrowserDlg&) { return answers.takeFirst(); };
    const int result = run(browser, [&](Browser& b) {
        b.clickControl(Browser::IDC_SHARE);
        EXPECT_FALSE(b.isEnded());
        b.clickControl(Browser::IDC_SHARE);
    });
    EXPECT_EQ(result, host::ui::IDCANCEL);
    EXPECT_TRUE(browser.mosaicChosen);
    EXPECT_FALSE(browser.cancelled);
    EXPECT_EQ(browser.GetMosaicFile(), trip);
}

} // namespace
