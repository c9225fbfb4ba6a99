// The Edit Picture window on a real display (run under xvfb-run): the
// picture fitted into its box beside the operation buttons and value boxes,
// and each change shown once it is committed.

#include "CEditPictureDlg.h"
#include "EditSession.h"
#include "EditorFixture.h"
#include "ScreenShots.h"
#include "TestWait.h"
#include "ui/UpDownControl.h"

using host::ui::IDNO;
using host::ui::ModalScript;
using Box = CEditPictureDlg::ValueBox;

namespace {

QString colourText(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 60, 220);

class EditorScreen : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        // Red on the left, blue on the right.
        QImage halves = filled(1600, 1200, kRed.rgb());
        for (int y = 0; y < 1200; ++y)
            for (int x = 800; x < 1600; ++x)
                halves.setPixel(x, y, kBlue.rgb());
        picture_ =
            writePicture(QStringLiteral("C:\\My Documents\\halves.jpg"), halves, "image/jpeg");
    }

    // The colour of a point of the window, as the screen shows it.
    static QColor at(const QImage& shot, CEditPictureDlg& editor, QPoint point) {
        return shot.pixelColor(editor.mapToGlobal(point));
    }
    static bool waitUntil(CEditPictureDlg& editor, QPoint point, const QColor& colour) {
        return waitFor([&] { return near(at(grabWholeScreen(), editor, point), colour); }, 10000);
    }

    QString picture_;
};

TEST_F(EditorScreen, ShowsThePictureFittedAndEachChange) {
    ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
        e.show();
        e.activateWindow();
        // 1600 x 1200 is shown 640 x 480 at (230, 126): red left of x 550, blue right of it.
        const QPoint left(390, 366), right(710, 366), aboveThePicture(550, 90);
        ASSERT_TRUE(waitUntil(e, left, kRed)) << "the picture never showed";
        QImage shot = grabWholeScreen();
        saveScreenshot(shot, "orvane-editor-open.png");
        EXPECT_TRUE(near(at(shot, e, right), kBlue))
            << colourText(at(shot, e, right)).toStdString();
        EXPECT_FALSE(near(at(shot, e, aboveThePicture), kRed)) << "drawn outside its box";
        EXPECT_FALSE(near(at(shot, e, aboveThePicture), kBlue)) << "drawn outside its box";
        EXPECT_TRUE(e.windowTitle().contains(QStringLiteral("Resolution: 1600 X 1200")));

        // Contrast pushes the colours to their ends; black and white greys them.
        type(e.valueEdit(Box::Contrast), QStringLiteral("60"));
        ASSERT_TRUE(waitUntil(e, left, QColor(255, 0, 0))) << "the contrast never showed";
        saveScreenshot(grabWholeScreen(), "orvane-editor-contrast.png");
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ASSERT_TRUE(waitUntil(e, left, QColor(76, 76, 76))) << "black and white never showed";
        shot = grabWholeScreen();
        saveScreenshot(shot, "orvane-editor-grey.png");
        const QColor grey = at(shot, e, right);
        EXPECT_EQ(grey.red(), grey.blue()) << colourText(grey).toStdString();

        ModalScript::answerMessage(IDNO);
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    const EditSessionResult session = RunEditSession(picture_, QStringLiteral("XP"));
    EXPECT_EQ(session.result, host::ui::IDCANCEL);
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
