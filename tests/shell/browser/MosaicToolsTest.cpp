// The browser's Share → Mosaics as the program wires it: the mosaic dialog
// watches the browser's root, its Album opens the builder with the editor's
// resizers, and a mosaic saved and viewed ends the browser with its project.

#include "BrowserTools.h"
#include "CCreateAlbumDlg.h"
#include "CHtmlMessageDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureMosaicDlg.h"
#include "CSharePicturesDlg.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QLineEdit>

using host::ui::ModalScript;

namespace {

class MosaicToolsTest : public MachineTest {
protected:
    ViewerSettingsFile storedSettings;
};

TEST_F(MosaicToolsTest, ShareMosaicsOpensTheDialogAndViewEndsTheBrowserWithTheProject) {
    const QString a =
        writeFile("C:\\My Documents\\2001\\a.jpg", testpictures::encoded(40, 30, "JPG"));
    const QString b =
        writeFile("C:\\My Documents\\2002\\b.jpg", testpictures::encoded(40, 30, "JPG"));
    KnownDrives knownDrives;
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ConnectBrowserTools(browser);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        settings.folder = "C:\\My Documents";
        settings.bookmark = "C:\\My Documents\\2001";
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    browser.SetWindowsVersion("XP");
    ModalScript::expect<CSharePicturesDlg>(
        [](CSharePicturesDlg& d) { d.clickControl(CSharePicturesDlg::IDC_MOSAICS); });
    bool builderSeen = false;
    ModalScript::expect<CCreateAlbumDlg>([&](CCreateAlbumDlg& builder) {
        ASSERT_EQ(builder.model().project().pictures.size(), 2);
        EXPECT_EQ(builder.model().project().pictures[0].currentPath, b);
        // The browser's Windows version reaches the builder: its music picker
        // opens in that version's Media folder.
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_MUSIC_TICK)->click();
        ModalScript::answerPicker({});
        builder.OnAddMusic();
        ASSERT_FALSE(ModalScript::pickers().empty());
        EXPECT_EQ(ModalScript::pickers().back().initialFolder, "C:\\WINDOWS\\Media\\");
        EXPECT_EQ(builder.watchedFolder(), browser.GetViewerSettings().folder);
        EXPECT_TRUE(builder.quickResize && builder.resizeAll);
        builderSeen = true;
        builder.OnCancel();
    });
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {}); // saved successfully
    ModalScript::expect<CPictureMosaicDlg>([&](CPictureMosaicDlg& mosaic) {
        EXPECT_EQ(mosaic.watchedFolder(), browser.GetViewerSettings().folder);
        ModalScript::answerPicker({b, a});
        mosaic.OnAddPicture();
        mosaic.control<QLineEdit>(CPictureMosaicDlg::IDC_NAME)->setText("July");
        ModalScript::answerMessage(host::ui::IDNO); // Album's save question
        ModalScript::answerMessage(host::ui::IDNO); // the builder's, at its close
        mosaic.clickControl(CPictureMosaicDlg::IDC_ALBUM);
        mosaic.clickControl(CPictureMosaicDlg::IDC_VIEW);
    });
    ModalScript::expect<CPictureBrowserDlg>(
        [](CPictureBrowserDlg& b) { b.clickControl(CPictureBrowserDlg::IDC_SHARE); });
    EXPECT_EQ(browser.DoModal(), host::ui::IDCANCEL);
    EXPECT_TRUE(builderSeen);
    EXPECT_TRUE(browser.mosaicChosen);
    EXPECT_FALSE(browser.cancelled);
    EXPECT_EQ(browser.GetMosaicFile(), "C:\\Program Files\\Orvane\\Mosaic\\July.pmf");
}

} // namespace
