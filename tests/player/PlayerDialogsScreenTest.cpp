// The album player's windows on a real display at 96 dpi (run under
// xvfb-run): each photographed, and none with a text its control cuts.

#include "AlbumFixture.h"
#include "CAboutDlg.h"
#include "CAdjustVolumeDlg.h"
#include "CAlbumPasswordDlg.h"
#include "CAlbumPlayerDlg.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CPageNavigationDlg.h"
#include "CResizePictureDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "ClippedTexts.h"
#include "ScreenShots.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>

using host::ui::ModalScript;

namespace {

class PlayerDialogsScreenTest : public AlbumTest {
protected:
    std::string look(QWidget& window, const char* name) {
        window.show();
        waitFor([] { return false; }, 1500);
        saveScreenshot(grabWindowOnScreen(window), QStringLiteral("orvane-%1.png").arg(name));
        return clippedTexts(window).join(QStringLiteral("; ")).toStdString();
    }

    // Runs the dialog on the script, looking at it once it is up.
    template <class D> void lookAt(const char* name) {
        ModalScript::expect<D>([&](D& d) {
            EXPECT_EQ(look(d, name), "") << name;
            d.EndDialog(host::ui::IDCANCEL);
        });
        D dialog;
        dialog.DoModal();
    }
};

TEST_F(PlayerDialogsScreenTest, NoDialogOfThePlayerCutsItsTexts) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    lookAt<CSlideShowSettingsDlg>("player-slide-show-settings");
    lookAt<CAdjustVolumeDlg>("player-adjust-volume");
    lookAt<CAlbumPasswordDlg>("player-enter-password");
    lookAt<CResizePictureDlg>("player-resize-picture");
    lookAt<CPageNavigationDlg>("player-page-navigation");
    ModalScript::expect<CAboutDlg>([&](CAboutDlg& d) {
        EXPECT_EQ(look(d, "player-about"), "");
        d.EndDialog(host::ui::IDCANCEL);
    });
    CAboutDlg about(QStringLiteral("About Orvane Player"),
                    QStringLiteral("Orvane Player 2005, by the Orvane developers"));
    about.DoModal();
}

// The Shortcuts panel sits at the bottom left above the button row, frame
// and all, on a desktop whose window manager gives it a frame: none of the
// buttons is under it.
TEST_F(PlayerDialogsScreenTest, TheShortcutsPanelLeavesTheButtonsFree) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    // A window shown while the window manager starts may never get a frame
    // from it: Openbox names itself on the root window before it takes the
    // windows mapped meanwhile. The command it runs once it has started is
    // the sign that it has.
    const QString started = root() + QStringLiteral("/window manager started");
    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"),
                        {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(started)});
    ASSERT_TRUE(windowManager.waitForStarted());
    const auto stopWindowManager = qScopeGuard([&] {
        windowManager.terminate();
        windowManager.waitForFinished(5000);
    });
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(started); }, 30000))
        << "the window manager never finished starting";
    makeAlbum(pictureFiles(2));
    CAlbumPlayerDlg window;
    window.SetContainerPath(albumPath);
    ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
        w.show();
        w.Run(PlayerCommand::Help);
        ASSERT_NE(w.shortcutsPanel(), nullptr);
        CHtmlMessageDlg& panel = *w.shortcutsPanel();
        // The frame is the window manager's: it comes after the panel shows,
        // and the panel moves up out of the buttons' way once it has come.
        const auto buttonUnder = [&](const QRect& frame) {
            for (int i = 0; i < CAlbumPlayerDlg::buttonCount; ++i) {
                auto* button = w.button(static_cast<CAlbumPlayerDlg::Button>(i));
                if (frame.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                    return i;
            }
            return -1;
        };
        QRect frame;
        waitFor(
            [&] {
                frame = panel.frameGeometry();
                return frame != panel.geometry() && buttonUnder(frame) < 0;
            },
            30000);
        // A user reads the panel's text over the album's first picture once
        // both have come. Closed before that, the player takes down pages the engine is
        // still loading, and the engine's teardown at the end of the program
        // can then wait for them for ever.
        waitFor(
            [&] {
                const QImage screen = grabWholeScreen();
                return holdsColour(windowPart(screen, panel), Qt::black) &&
                       holdsColour(windowPart(screen, w), QColor(230, 20, 20));
            },
            30000);
        saveScreenshot(grabWholeScreen(), "orvane-player-shortcuts.png");
        EXPECT_NE(frame, panel.geometry()) << "the window manager gave the panel no frame";
        EXPECT_EQ(buttonUnder(frame), -1)
            << "under the frame at (" << frame.x() << ", " << frame.y() << ") " << frame.width()
            << " x " << frame.height();
        EXPECT_EQ(clippedTexts(panel).join(QStringLiteral("; ")).toStdString(), "");
        w.clickControl(1011);
    });
    window.DoModal();
}

} // namespace
