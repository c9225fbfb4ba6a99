// The editor's stamps and tools on a real display (run under xvfb-run), as
// a user goes through them: a text and a watermark stamped, a red eye
// removed, and a panorama of three pictures made, each shown once it is
// committed.

#include "CAddTextDlg.h"
#include "CAddWatermarkDlg.h"
#include "CEditPictureDlg.h"
#include "CPanoramaDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "EditSession.h"
#include "EditorFixture.h"
#include "GfxFixtures.h"
#include "ScreenShots.h"
#include "TestWait.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QTreeWidget>

using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// A dialog of the modal script as the user sees it, captured.
void showAndCapture(QWidget& window, const char* name) {
    window.show();
    window.raise();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(400);
    saveScreenshot(grabWholeScreen(), name);
}

const QColor kSky(60, 120, 210);
const QColor kEye(225, 25, 25);
const QColor kGrass(40, 170, 60);
const QColor kSand(230, 190, 110);

class EditorToolsScreen : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        // 600 x 400 is shown unscaled at (250, 166); the red eye at (300, 200).
        QImage face = filled(600, 400, kSky.rgb());
        for (int y = 190; y <= 210; ++y)
            for (int x = 290; x <= 310; ++x)
                if ((x - 300) * (x - 300) + (y - 200) * (y - 200) <= 64)
                    face.setPixel(x, y, kEye.rgb());
        face_ =
            writeFile(QStringLiteral("C:\\My Documents\\face.jpg"), gfxfixtures::jpegOf(face, 95));
        grass_ = writeFile(QStringLiteral("C:\\My Documents\\grass.jpg"),
                           gfxfixtures::jpegOf(filled(600, 400, kGrass.rgb()), 95));
        sand_ = writeFile(QStringLiteral("C:\\My Documents\\sand.jpg"),
                          gfxfixtures::jpegOf(filled(600, 400, kSand.rgb()), 95));
        QImage logo = filled(120, 60, qRgb(250, 250, 250));
        for (int y = 15; y < 45; ++y)
            for (int x = 15; x < 105; ++x)
                logo.setPixel(x, y, qRgb(200, 30, 160));
        logo_ = writePicture(QStringLiteral("C:\\My Documents\\logo.png"), logo, "image/png");
    }

    static QColor at(CEditPictureDlg& editor, QPoint point) {
        return grabWholeScreen().pixelColor(editor.mapToGlobal(point));
    }
    static bool waitUntil(CEditPictureDlg& editor, QPoint point,
                          const std::function<bool(const QColor&)>& seen) {
        return waitFor([&] { return seen(at(editor, point)); }, 10000);
    }

    QString face_, grass_, sand_, logo_;
};

TEST_F(EditorToolsScreen, TextWatermarkRedEyeAndPanorama) {
    ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
        e.show();
        e.activateWindow();
        const QPoint corner(250, 166);
        ASSERT_TRUE(waitUntil(e, corner + QPoint(300, 200), [](const QColor& c) {
            return near(c, kEye, 30);
        })) << "the picture never showed";
        saveScreenshot(grabWholeScreen(), "orvane-tools-open.png");

        // A large yellow text with the copyright sign, lower left.
        ModalScript::expect<CAddTextDlg>([](CAddTextDlg& d) {
            type(d.messageEdit(), QStringLiteral("Ann 2005"));
            d.clickControl(CAddTextDlg::IDC_COPYRIGHT);
            d.control<QComboBox>(CAddTextDlg::IDC_SIZE)->setCurrentIndex(2);
            d.control<QComboBox>(CAddTextDlg::IDC_COLOR)->setCurrentIndex(16);
            showAndCapture(d, "orvane-tools-add-text.png");
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ADD_TEXT);
        // The line runs from y 400 - 60 - 15 = 325 down; its glyphs are yellow.
        ASSERT_TRUE(waitFor(
            [&] {
                const QImage shot = grabWholeScreen();
                for (int y = 330; y < 395; ++y)
                    for (int x = 5; x < 300; ++x) {
                        const QColor c = shot.pixelColor(e.mapToGlobal(corner + QPoint(x, y)));
                        if (c.red() > 180 && c.green() > 180 && c.blue() < 110)
                            return true;
                    }
                return false;
            },
            10000))
            << "the text never showed";
        saveScreenshot(grabWholeScreen(), "orvane-tools-text.png");

        // The logo in the upper right corner at 70 percent.
        ModalScript::answerPicker({logo_});
        ModalScript::expect<CAddWatermarkDlg>([](CAddWatermarkDlg& d) {
            d.locationList()->setCurrentIndex(1);
            d.transparencyList()->setCurrentIndex(6);
            showAndCapture(d, "orvane-tools-add-watermark.png");
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ADD_WATERMARK);
        ASSERT_TRUE(waitUntil(e, corner + QPoint(540, 30), [](const QColor& c) {
            return c.red() > 140 && c.blue() > 140 && c.green() < 90;
        })) << "the watermark never showed";
        saveScreenshot(grabWholeScreen(), "orvane-tools-watermark.png");

        // The red eye: Fix Red Eye, a click on it, the brush at twice the
        // size over it, 24 picture pixels across.
        ModalScript::expect<CHtmlMessageDlg>(
            [](CHtmlMessageDlg& box) { showAndCapture(box, "orvane-tools-red-eye-hint.png"); });
        e.clickControl(CEditPictureDlg::IDC_FIX_RED_EYE);
        ModalScript::expect<CRedEyeRemovalDlg>([](CRedEyeRemovalDlg& d) {
            d.magnificationList()->setCurrentIndex(1);
            d.brushSizeList()->setCurrentIndex(47);
            // The eye lies 20 pixels into the square: client (72, 82) at twice the size.
            QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(72 - 24, 82 - 24));
            showAndCapture(d, "orvane-tools-red-eye-dialog.png");
            d.clickControl(CRedEyeRemovalDlg::IDC_SAVE);
        });
        QTest::mouseClick(&e, Qt::LeftButton, {}, corner + QPoint(300, 200));
        ASSERT_TRUE(waitUntil(e, corner + QPoint(300, 200), [](const QColor& c) {
            return c.red() < 60;
        })) << "the red eye never went";
        saveScreenshot(grabWholeScreen(), "orvane-tools-red-eye-fixed.png");

        // A panorama of three: grass, the edited picture, sand.
        ModalScript::expect<CPanoramaDlg>([&](CPanoramaDlg& d) {
            ModalScript::answerPicker({grass_});
            d.clickControl(CPanoramaDlg::IDC_ADD);
            ModalScript::answerPicker({sand_});
            d.clickControl(CPanoramaDlg::IDC_ADD);
            d.list()->setCurrentItem(d.list()->topLevelItem(1));
            d.clickControl(CPanoramaDlg::IDC_MOVE_UP);
            showAndCapture(d, "orvane-tools-panorama-dialog.png");
            d.clickControl(CPanoramaDlg::IDC_SAVE);
        });
        e.clickControl(CEditPictureDlg::IDC_CREATE_PANORAMA);
        // 1800 x 400 is shown 639 x 142 at (230, 295): thirds of 213 pixels.
        const QPoint left(230 + 100, 295 + 70), right(230 + 530, 295 + 70);
        ASSERT_TRUE(waitUntil(e, left, [](const QColor& c) { return near(c, kGrass, 30); }))
            << "the panorama never showed";
        EXPECT_TRUE(near(at(e, right), kSand, 30));
        EXPECT_TRUE(near(at(e, QPoint(230 + 260, 295 + 20)), kSky, 30));
        EXPECT_TRUE(e.windowTitle().contains(QStringLiteral("Resolution: 1800 X 400")));
        QTest::qWait(300); // the rest of the window, under the closed dialog
        saveScreenshot(grabWholeScreen(), "orvane-tools-panorama.png");

        ModalScript::answerMessage(IDNO);
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    const EditSessionResult session = RunEditSession(face_, QStringLiteral("XP"));
    EXPECT_EQ(session.result, host::ui::IDCANCEL);
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
