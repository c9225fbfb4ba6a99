// The album builder's Edit and Resize All as the program wires them from the
// browser's Share: copies in the work folder that the builder then uses and,
// at its close, deletes.

#include "BrowserTools.h"
#include "CCreateAlbumDlg.h"
#include "CPictureBrowserDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CResizeAllDlg.h"
#include "CSharePicturesDlg.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "ui/ModalScript.h"

#include <QComboBox>

using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class AlbumResizersTest : public MachineTest {
protected:
    // As a fixture member it outlives the browser that the test body builds on it.
    ViewerSettingsFile storedSettings;
};

TEST_F(AlbumResizersTest, EditAndResizeAllMakeCopiesTheBuilderUsesAndRemoves) {
    // The sizes are chosen so that halving can be followed: a goes from 200 x 150 to 100 x 75 and
    // then 50 x 37, b from 100 x 80 to 50 x 40.
    const QString a =
        writeFile("C:\\My Documents\\Trip\\a.jpg", testpictures::encoded(200, 150, "JPG"));
    const QString b =
        writeFile("C:\\My Documents\\Trip\\b.jpg", testpictures::encoded(100, 80, "JPG"));
    QStringList copies;
    KnownDrives knownDrives;
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    {
        // The settings are read, changed and written back, so the fields not named here keep their
        // values.
        ViewerSettings settings = browser.GetViewerSettings();
        settings.bookmark = "C:\\My Documents\\Trip";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    // The answers are queued before DoModal and not in the order the dialogs open: the browser
    // comes first but is scripted last, so each is found by its dialog type.
    ModalScript::expect<CSharePicturesDlg>(
        [](CSharePicturesDlg& d) { d.clickControl(CSharePicturesDlg::IDC_ALBUMS); });
    ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& d) {
        d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
        d.resizeList()->setCurrentIndex(50);
        d.clickControl(IDOK);
    });
    ModalScript::expect<CResizeAllDlg>([](CResizeAllDlg& d) {
        d.percentList()->setCurrentIndex(50);
        d.clickControl(IDOK);
    });
    ModalScript::answerMessage(host::ui::IDNO); // not saved at the close
    ModalScript::expect<CCreateAlbumDlg>([&](CCreateAlbumDlg& builder) {
        builder.OnEdit();
        // A failed ASSERT leaves only this handler, not the whole test.
        ASSERT_EQ(builder.model().project().pictures[0].currentPath, kWork + "_T_a.jpg");
        EXPECT_EQ(host::gfx::pictureSize(kWork + "_T_a.jpg"), QSize(100, 75));
        // Editing moves currentPath to the copy, while sourcePath keeps naming the user's picture.
        EXPECT_EQ(builder.model().project().pictures[0].sourcePath, a);
        builder.OnResizeAll();
        const auto& pictures = builder.model().project().pictures;
        ASSERT_EQ(pictures.size(), 2);
        // Resize All starts from the edited copy, not the source: half of 100 x 75 is 50 x 37, the
        // fraction dropped. From the source it would be 100 x 75 again.
        EXPECT_EQ(host::gfx::pictureSize(pictures[0].currentPath), QSize(50, 37));
        EXPECT_EQ(host::gfx::pictureSize(pictures[1].currentPath), QSize(50, 40));
        EXPECT_TRUE(pictures[1].currentPath.startsWith(kWork + "_T_"));
        // The first copy is listed by name too, since the picture's current path may have moved on
        // from it after the second resize.
        copies = {pictures[0].currentPath, pictures[1].currentPath, kWork + "_T_a.jpg"};
        builder.OnCancel();
    });
    ModalScript::expect<CPictureBrowserDlg>(
        [](CPictureBrowserDlg& b) { b.clickControl(CPictureBrowserDlg::IDC_SHARE); });
    browser.DoModal();
    for (const QString& copy : copies)
        EXPECT_FALSE(host::files::exists(copy)) << copy.toStdString();
    // The originals keep their full size, so both resizes touched copies only.
    EXPECT_EQ(host::gfx::pictureSize(a), QSize(200, 150));
    EXPECT_EQ(host::gfx::pictureSize(b), QSize(100, 80));
}

} // namespace
