// The album builder's windows on a real display at 96 dpi (run under
// xvfb-run): each photographed, and none with a text its control cuts.

#include "CCreateAlbumDlg.h"
#include "CEnterPasswordDlg.h"
#include "CTextOptionsDlg.h"
#include "ClippedTexts.h"
#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QGuiApplication>

using host::ui::ModalScript;

namespace {

class AlbumDialogsScreenTest : public MachineTest {
protected:
    // Shows the window, lets it paint, photographs it and lists what it cuts.
    std::string look(host::ui::Dialog& window, const char* name) {
        window.show();
        waitFor([] { return false; }, 1500);
        saveScreenshot(grabWindowOnScreen(window), QStringLiteral("orvane-%1.png").arg(name));
        return clippedTexts(window).join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(AlbumDialogsScreenTest, NoWindowOfTheBuilderCutsItsTexts) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    const QString a = writeFile("C:\\Pics\\a.jpg", testpictures::encoded(800, 600, "JPG"));
    const QString b = writeFile("C:\\Pics\\b.jpg", testpictures::encoded(800, 600, "JPG"));
    ModalScript::expect<CCreateAlbumDlg>([&](CCreateAlbumDlg& d) {
        // Every control shown: captions, music and auto play ticked.
        for (int tick : {CCreateAlbumDlg::IDC_DESCRIPTION_TICK, CCreateAlbumDlg::IDC_MUSIC_TICK,
                         CCreateAlbumDlg::IDC_AUTO_PLAY})
            d.control<QCheckBox>(tick)->click();
        EXPECT_EQ(look(d, "album-builder"), "");
        d.EndDialog(host::ui::IDCANCEL);
    });
    CCreateAlbumDlg builder;
    builder.SetPictures({a, b});
    builder.DoModal();

    ModalScript::expect<CTextOptionsDlg>([&](CTextOptionsDlg& d) {
        EXPECT_EQ(look(d, "text-options"), "");
        d.EndDialog(host::ui::IDCANCEL);
    });
    CTextOptionsDlg options;
    options.albumNote = 1;
    options.DoModal();

    ModalScript::expect<CEnterPasswordDlg>([&](CEnterPasswordDlg& d) {
        EXPECT_EQ(look(d, "enter-password"), "");
        d.EndDialog(host::ui::IDCANCEL);
    });
    CEnterPasswordDlg password;
    password.DoModal();
}

} // namespace
