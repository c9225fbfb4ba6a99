// The browser's Share button: albums need two pictures, and the album
// builder gets every picture of the folder in row order; a mosaic chosen
// for viewing ends the browser. Its Upload button sends the picture it
// shows, or asks first from two pictures on.

#include "CUploadOptionsDlg.h"
#include "PictureBrowserFixture.h"

namespace {

using namespace browsertest;

// The tests put their own functions into the browser's hooks, such as chooseSharing and
// uploadPictures, to steer its choices and to record what it hands over.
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
        // Starts as the opposite of what is expected, so the check also fails when the hook is
        // never called.
        bool offered = !c.offered;
        QStringList handed;
        // 1 asks for an album and 2 for a mosaic. With one picture albums is false, so the answer
        // is 2 and buildAlbum must stay uncalled.
        browser.chooseSharing = [&](CPictureBrowserDlg&, bool albums) {
            offered = albums;
            return albums ? 1 : 2;
        };
        browser.buildAlbum = [&](CPictureBrowserDlg&, const QStringList& list) { handed = list; };
        run(browser, [&](Browser& b) { b.clickControl(Browser::IDC_SHARE); });
        EXPECT_EQ(offered, c.offered) << c.name;
        // The files were written as b, a but must arrive as a, b: the rows' order counts, not the
        // order of writing.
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
    // One answer for each click: the empty one means that no mosaic was chosen and the browser
    // stays open, the second ends it.
    QStringList answers{QString(), trip};
    browser.makeMosaic = [&](CPictureBrowserDlg&) { return answers.takeFirst(); };
    const int result = run(browser, [&](Browser& b) {
        b.clickControl(Browser::IDC_SHARE);
        EXPECT_FALSE(b.isEnded());
        b.clickControl(Browser::IDC_SHARE);
    });
    // The dialog ends with IDCANCEL although the user did not cancel, so a caller must look at
    // mosaicChosen and cancelled, not at the result alone.
    EXPECT_EQ(result, host::ui::IDCANCEL);
    EXPECT_TRUE(browser.mosaicChosen);
    EXPECT_FALSE(browser.cancelled);
    EXPECT_EQ(browser.GetMosaicFile(), trip);
}

TEST_F(BrowserShareTest, UploadAsksOneOrAllFromTwoPicturesOn) {
    struct Case {
        const char* name;
        QStringList files;
        int button; // of Upload Options; 0: not asked
        QStringList sent;
    };
    // The rows are sorted by name, so of c, a, b the second row is b.jpg, which is what Upload One
    // has to send.
    const Case cases[] = {
        {"one picture goes straight", {"a.jpg"}, 0, {"a.jpg"}},
        {"upload one", {"c.jpg", "a.jpg", "b.jpg"}, CUploadOptionsDlg::IDC_UPLOAD_ONE, {"b.jpg"}},
        {"upload all",
         {"c.jpg", "a.jpg", "b.jpg"},
         CUploadOptionsDlg::IDC_UPLOAD_ALL,
         {"a.jpg", "b.jpg", "c.jpg"}},
        {"closed", {"c.jpg", "a.jpg"}, CUploadOptionsDlg::IDC_CLOSE, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A running number is used because two cases have three files, and a name made from the
        // file count would repeat.
        const QString folderPath = QStringLiteral("D:\\Up%1").arg(++n);
        pictures(folderPath, c.files);
        writeVarnIni("Folder:" + folderPath);
        Browser browser(storedSettings, knownDrives);
        QStringList sent;
        browser.uploadPictures = [&](Browser&, const QStringList& list) {
            // Keeps only the part after the last backslash, so the cases can name bare files
            // whatever their folder is.
            for (const QString& path : list)
                sent << path.section(u'\\', -1);
        };
        run(browser, [&](Browser& b) {
            // The shown picture is the list's second row where there is one.
            if (b.pictures().count() > 1)
                b.SelectNext(RowStep::One);
            // With one picture no dialog is scripted, as the upload has to start without asking.
            if (c.button) {
                ModalScript::expect<CUploadOptionsDlg>([&](CUploadOptionsDlg& chooser) {
                    EXPECT_EQ(chooser.watchedFolder(), folderPath) << c.name;
                    chooser.clickControl(c.button);
                });
            }
            b.clickControl(Browser::IDC_UPLOAD);
        });
        EXPECT_EQ(sent, c.sent) << c.name;
    }

    // The folder exists but is empty, so the browser has a folder to open and no row to show.
    ASSERT_TRUE(host::files::createFolder("D:\\Nothing").ok());
    writeVarnIni("Folder:D:\\Nothing");
    Browser empty(storedSettings, knownDrives);
    bool called = false;
    empty.uploadPictures = [&](Browser&, const QStringList&) { called = true; };
    run(empty, [&](Browser& b) {
        messages.expect();
        b.OnUpload();
        EXPECT_EQ(messages.last(), "Please select a picture first.");
    });
    // An empty folder must stop at the message; even a call with an empty list would count as an
    // upload here.
    EXPECT_FALSE(called);
}

} // namespace
