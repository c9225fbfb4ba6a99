// The Edit Picture window's stamps and tools in its session: text,
// watermark, red eye, panorama, the views, print, and the user's own files
// left alone by all of them.

#include "CAddTextDlg.h"
#include "CAddWatermarkDlg.h"
#include "CEditPictureDlg.h"
#include "CFullScreenPictureDlg.h"
#include "CPanoramaDlg.h"
#include "CPrintOptionsDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "EditSession.h"
#include "EditorFixture.h"
#include "GfxFixtures.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "options/CMagnifyPictureAreaDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "options/CViewOptionsDlg.h"
#include "registry/Registry.h"

#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// qRgb gives alpha 255, and pixelsOf hands back RGB32, whose pixel() also reports 255, so
// untouched pixels of a PNG can be compared with kSky exactly.
const QRgb kSky = qRgb(40, 90, 200);

// Runs one scripted edit session per test. The action given to edit() works the open editor,
// checks the working copy while it still exists, and must close the window itself, by Esc or by
// saveOver.
class EditorTools : public EditorTest {
protected:
    // PNG keeps the colour exactly, so a pixel no tool has touched still equals kSky.
    void SetUp() override {
        EditorTest::SetUp();
        // 300 x 200 is shown unscaled at (400, 266).
        picture_ =
            writePicture(QStringLiteral("C:\\Pics\\sky.png"), filled(300, 200, kSky), "image/png");
    }
    // The action is queued before RunEditSession because that call opens the editor modally and
    // returns once the window has closed. Checks on the working copy belong inside the action,
    // those on the result and the original after it.
    EditSessionResult edit(const QString& picture, std::function<void(CEditPictureDlg&)> action) {
        ModalScript::expect<CEditPictureDlg>(std::move(action));
        return RunEditSession(picture, QStringLiteral("XP"));
    }
    // Turns a picture pixel into a window point by adding the placement's origin. No scale is
    // applied, so it holds only while the picture is shown at its own size: pixel (50, 40) of a
    // 300 x 200 picture at (400, 266) is point (450, 306).
    static QPoint shownAt(CEditPictureDlg& editor, QPoint pixel) {
        const DisplayPlacement& shown = editor.displayPlacement();
        return QPoint(shown.x, shown.y) + pixel;
    }
    // Two JPEGs of one size, which a panorama takes side by side.
    struct PanoramaPair {
        // The tests open left as the session's picture and add right through the panorama's
        // picker.
        QString left, right;
    };
    // JPEG is lossy, so tests using these compare sizes and file bytes, not exact colours.
    PanoramaPair panoramaPair() {
        return {writeFile(QStringLiteral("C:\\Pics\\left.jpg"),
                          gfxfixtures::jpegOf(filled(300, 200, kSky), 95)),
                writeFile(QStringLiteral("C:\\Pics\\right.jpg"),
                          gfxfixtures::jpegOf(filled(300, 200, qRgb(200, 40, 40)), 95))};
    }
    // One channel beyond the tolerance is enough, and alpha is ignored. With the default, blue 206
    // against 200 still counts as the same and 207 as different.
    static bool differs(QRgb a, QRgb b, int tolerance = 6) {
        return std::abs(qRed(a) - qRed(b)) > tolerance ||
               std::abs(qGreen(a) - qGreen(b)) > tolerance ||
               std::abs(qBlue(a) - qBlue(b)) > tolerance;
    }

    // The path saveOver writes back to when a session on it is saved.
    QString picture_;
};

// The stamp is checked twice: in the working copy while the editor is open, then by the original's
// bytes changing once the session has been saved.
TEST_F(EditorTools, AddTextStampsTheWorkingCopy) {
    const QByteArray original = readFile(picture_);
    const EditSessionResult session = edit(picture_, [&](CEditPictureDlg& e) {
        e.grab();
        // Dialogs are queued before the click that opens them, because the click returns only
        // after the dialog has closed. What follows the click can therefore read the finished
        // result.
        ModalScript::expect<CAddTextDlg>([](CAddTextDlg& d) {
            EXPECT_EQ(QSize(d.pictureWidth, d.pictureHeight), QSize(300, 200));
            type(d.messageEdit(), QStringLiteral("HELLO"));
            d.control<QComboBox>(CAddTextDlg::IDC_SIZE)->setCurrentIndex(0); // small, 20
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ADD_TEXT);
        EXPECT_TRUE(e.isModified());
        EXPECT_TRUE(e.isUndoAvailable());
        // Read inside the session: once it ends, the leftovers check below expects the working
        // copy to be gone.
        const QImage stamped = pixelsOf(e.paths().workingCopy);
        // Lower left: the origin is 200 - 20 - 15 = 165; nothing above it changes.
        bool inked = false;
        // Scans the whole picture, so ink in a wrong place fails wherever it falls. Differences of
        // up to 6 per channel pass as sky.
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (!differs(stamped.pixel(x, y), kSky))
                    continue;
                EXPECT_GE(y, 166) << x << "," << y;
                inked = true;
            }
        }
        // Without this the test would pass on a picture with no text at all, since the loop
        // expects nothing of unchanged pixels.
        EXPECT_TRUE(inked);
        saveOver(e);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_NE(readFile(picture_), original);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditorTools, AddWatermarkDrawsTheChosenPictureInItsCorner) {
    const QString mark = writePicture(QStringLiteral("C:\\Pics\\logo.png"),
                                      filled(60, 40, qRgb(250, 250, 0)), "image/png");
    edit(picture_, [&](CEditPictureDlg& e) {
        ModalScript::answerPicker({mark});
        ModalScript::expect<CAddWatermarkDlg>([](CAddWatermarkDlg& d) {
            // The limits are the edited picture's size, while the width and height start at the
            // watermark's own.
            EXPECT_EQ(QSize(d.maxWidth, d.maxHeight), QSize(300, 200));
            EXPECT_EQ(QSize(d.width, d.height), QSize(60, 40));
            EXPECT_EQ(QSize(d.originalWidth, d.originalHeight), QSize(60, 40));
            // Entry 3 is the lower right corner: a 60 x 40 mark in a 300 x 200 picture starts at
            // (300 - 60, 200 - 40) = (240, 160).
            d.locationList()->setCurrentIndex(3);
            d.transparencyList()->setCurrentIndex(8);
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ADD_WATERMARK);
        const QImage stamped = pixelsOf(e.paths().workingCopy);
        // Entry 8 lets the mark count for 90 percent: 250 * 0.9 + 40 * 0.1 = 229 in red. The
        // tolerance of 4 leaves room for rounding.
        EXPECT_NEAR(qRed(stamped.pixel(270, 180)), 229, 4);
        // Ten pixels left of and above the mark's corner, so this must be the exact sky colour.
        EXPECT_EQ(stamped.pixel(230, 150), kSky);
        EXPECT_TRUE(differs(stamped.pixel(240, 160), kSky)) << "the corner starts at (240, 160)";

        // Cancelled in its dialog: nothing changes and nothing is said.
        ModalScript::answerPicker({mark});
        ModalScript::expect<CAddWatermarkDlg>([](CAddWatermarkDlg& d) { escape(d); });
        // Taken after the first stamp, so the comparison covers just the cancelled one. Comparing
        // bytes also catches a file written again with the same pixels.
        const QByteArray before = readFile(e.paths().workingCopy);
        e.clickControl(CEditPictureDlg::IDC_ADD_WATERMARK);
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        // The first stamp is still unsaved, so leaving asks a question, and No closes the window
        // without saving. Sessions with nothing changed queue no answer before Esc.
        ModalScript::answerMessage(host::ui::IDNO);
        escape(e);
    });
}

TEST_F(EditorTools, AnUnreadableWatermarkIsReported) {
    // The name ends in .png but the content is plain text, so the failure comes from decoding and
    // not from a missing file.
    const QString broken = writeFile(QStringLiteral("C:\\Pics\\broken.png"), "no picture");
    edit(picture_, [&](CEditPictureDlg& e) {
        ModalScript::answerPicker({broken});
        ModalScript::expect<CAddWatermarkDlg>([](CAddWatermarkDlg& d) {
            // A file that cannot be decoded has no size of its own to offer, so both boxes are
            // filled by hand before OK.
            type(d.widthEdit(), QStringLiteral("10"));
            type(d.heightEdit(), QStringLiteral("10"));
            d.clickControl(IDOK);
        });
        // Two boxes follow one failure, the general one first and then the one naming the tool.
        // They are queued in the order they appear.
        expectMessage(QStringLiteral("Unable to enhance picture."));
        expectMessage(QStringLiteral("Unable to add watermark."));
        e.clickControl(CEditPictureDlg::IDC_ADD_WATERMARK);
        EXPECT_FALSE(e.isModified());
        escape(e);
    });
}

// The mode is armed by the button and survives a click beside the picture. A click on the picture
// ends it, whether the dialog is then saved or closed.
TEST_F(EditorTools, FixRedEyeTakesTheClickedPixel) {
    edit(picture_, [&](CEditPictureDlg& e) {
        e.grab();
        expectMessage(QStringLiteral("Click on the eye you want to fix with your mouse."));
        e.clickControl(CEditPictureDlg::IDC_FIX_RED_EYE);
        EXPECT_TRUE(e.isRedEyeArmed());
        // Outside the picture: nothing, and the mode stays.
        e.OnLButtonDown(QPoint(300, 100));
        EXPECT_TRUE(e.isRedEyeArmed());
        ModalScript::expect<CRedEyeRemovalDlg>([](CRedEyeRemovalDlg& d) {
            // The dialog's square starts 20 pixels left of and above the click: (50 - 20, 40 - 20)
            // = (30, 20).
            EXPECT_EQ(QPoint(d.sourceX, d.sourceY), QPoint(30, 20));
            d.clickControl(CRedEyeRemovalDlg::IDC_SAVE);
        });
        e.OnLButtonDown(shownAt(e, QPoint(50, 40)));
        EXPECT_FALSE(e.isRedEyeArmed());
        const QImage fixed = pixelsOf(e.paths().workingCopy);
        // Blue is the channel to watch: the sky has 200 there, whereas its red of 40 would be
        // under 60 without any fix.
        EXPECT_LT(qBlue(fixed.pixel(56, 46)), 60) << "the disc's dark centre";
        // With the next check this bounds the disc on row 46: it lies between x 50 and x 61, at
        // most 12 pixels across.
        EXPECT_EQ(fixed.pixel(49, 46), kSky);
        EXPECT_EQ(fixed.pixel(62, 46), kSky);

        // Closed without saving: the mode ends and nothing changes.
        expectMessage(QStringLiteral("Click on the eye you want to fix with your mouse."));
        e.clickControl(CEditPictureDlg::IDC_FIX_RED_EYE);
        ModalScript::expect<CRedEyeRemovalDlg>(
            [](CRedEyeRemovalDlg& d) { d.clickControl(CRedEyeRemovalDlg::IDC_CLOSE); });
        const QByteArray before = readFile(e.paths().workingCopy);
        e.OnLButtonDown(shownAt(e, QPoint(150, 100)));
        EXPECT_FALSE(e.isRedEyeArmed());
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        ModalScript::answerMessage(host::ui::IDNO);
        escape(e);
    });
}

TEST_F(EditorTools, APanoramaReplacesTheWorkingCopyAndUndoGoesBackBeforeIt) {
    // The lambdas below capture these structured bindings by reference, which standard C++ allows
    // from C++20 on.
    const auto [jpeg, right] = panoramaPair();
    edit(jpeg, [&](CEditPictureDlg& e) {
        ModalScript::expect<CPanoramaDlg>([&](CPanoramaDlg& d) {
            // The list starts with the working copy and not the opened file, so changes not yet
            // saved go into the panorama.
            EXPECT_EQ(d.rows(), QStringList{e.paths().workingCopy});
            ModalScript::answerPicker({right});
            d.clickControl(CPanoramaDlg::IDC_ADD);
            d.clickControl(CPanoramaDlg::IDC_SAVE);
        });
        e.clickControl(CEditPictureDlg::IDC_CREATE_PANORAMA);
        // Two pictures 300 wide stand side by side, so the width adds up to 600 and the height
        // stays 200.
        EXPECT_EQ(e.pictureSize(), QSize(600, 200));
        EXPECT_TRUE(e.windowTitle().contains(QStringLiteral("Resolution: 600 X 200")));
        EXPECT_TRUE(e.isModified());

        // The working copy is what the full-screen view shows.
        ModalScript::expect<CViewOptionsDlg>(
            [](CViewOptionsDlg& d) { d.clickControl(CViewOptionsDlg::IDC_FULL_SCREEN); });
        ModalScript::expect<CFullScreenPictureDlg>([](CFullScreenPictureDlg& d) {
            // Centred unscaled on the 1024 x 768 screen: (1024 - 600) / 2 = 212 and (768 - 200) /
            // 2 = 284.
            EXPECT_EQ(d.PictureRect(), QRect(212, 284, 600, 200));
            d.EndDialog(IDCANCEL);
        });
        e.clickControl(CEditPictureDlg::IDC_VIEW_OPTIONS);

        ModalScript::expect<CUndoRestoreDlg>(
            [](CUndoRestoreDlg& d) { d.clickControl(CUndoRestoreDlg::IDC_UNDO); });
        e.clickControl(CEditPictureDlg::IDC_UNDO);
        // The undo also takes back the modified state, so the Esc below needs no answer queued.
        EXPECT_EQ(e.pictureSize(), QSize(300, 200));
        escape(e);
    });
}

TEST_F(EditorTools, APanoramaWithAPictureGoneSinceItWasAddedIsNotSaved) {
    const auto [jpeg, right] = panoramaPair();
    edit(jpeg, [&](CEditPictureDlg& e) {
        const QByteArray before = readFile(e.paths().workingCopy);
        // Starts as true so that the check after the click fails if the script stops before it
        // reaches the assignment.
        bool endedBySave = true;
        ModalScript::expect<CPanoramaDlg>([&](CPanoramaDlg& d) {
            ModalScript::answerPicker({right});
            d.clickControl(CPanoramaDlg::IDC_ADD);
            // Deleted between Add and Save, so the list accepts the picture and the save is what
            // meets the missing file. A failed ASSERT leaves just this lambda, not the test.
            ASSERT_TRUE(host::files::deleteFile(right).ok());
            expectMessage(QStringLiteral("Unable to save your panorama view."));
            d.clickControl(CPanoramaDlg::IDC_SAVE);
            // The user may take the picture out and save again.
            endedBySave = d.isEnded();
            d.clickControl(CPanoramaDlg::IDC_CLOSE);
        });
        e.clickControl(CEditPictureDlg::IDC_CREATE_PANORAMA);
        EXPECT_FALSE(endedBySave);
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        EXPECT_EQ(e.pictureSize(), QSize(300, 200));
        EXPECT_FALSE(e.isModified());
        // The session is still open and its _ENHC_ working copy may be there, so the check is
        // narrowed to the _T_ files.
        EXPECT_TRUE(leftovers().filter(QStringLiteral("_T_")).isEmpty())
            << leftovers().join(u' ').toStdString();
        escape(e);
    });
}

TEST_F(EditorTools, ThePlusButtonsViews) {
    edit(picture_, [&](CEditPictureDlg& e) {
        e.grab();
        // Close arms nothing: a later click does nothing.
        ModalScript::expect<CViewOptionsDlg>(
            [](CViewOptionsDlg& d) { d.clickControl(CViewOptionsDlg::IDC_CLOSE); });
        e.clickControl(CEditPictureDlg::IDC_VIEW_OPTIONS);
        EXPECT_FALSE(e.isMagnifierArmed());
        // No dialog is queued for this click, since none may open.
        e.OnLButtonDown(shownAt(e, QPoint(10, 10)));

        ModalScript::expect<CViewOptionsDlg>(
            [](CViewOptionsDlg& d) { d.clickControl(CViewOptionsDlg::IDC_MAGNIFY); });
        expectMessage(QStringLiteral("Click on the area you want to magnify with your mouse."));
        e.clickControl(CEditPictureDlg::IDC_VIEW_OPTIONS);
        EXPECT_TRUE(e.isMagnifierArmed());
        ModalScript::expect<CMagnifyPictureAreaDlg>([](CMagnifyPictureAreaDlg& d) {
            // Around (150, 100), as far as the picture's top allows.
            EXPECT_EQ(QPoint(d.x, d.y), QPoint(50, 0));
            // Half of this width left of the clicked x gives the 50 above: 150 - 200 / 2.
            EXPECT_EQ(d.pictureWidth, 200);
            EXPECT_EQ(d.picturePath(),
                      QStringLiteral("C:\\Program Files\\Orvane\\Albums\\_ENHC_sky.png"));
            d.EndDialog(IDCANCEL);
        });
        e.OnLButtonDown(shownAt(e, QPoint(150, 100)));
        // The magnifier serves one click and must be armed again for the next.
        EXPECT_FALSE(e.isMagnifierArmed());
        escape(e);
    });
}

// Print prints the working copy, the change not yet saved included; Print
// Options watches the original and no folder.
TEST_F(EditorTools, PrintPrintsTheWorkingCopy) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
    // This test names its PDF through the picker, so a value inherited from the environment is
    // removed first. That affects the whole process, not this test alone.
    qunsetenv("ORVANE_PRINT_TO_PDF");
    const QString pdf = QStringLiteral("C:\\Pics\\print.pdf");
    edit(picture_, [&](CEditPictureDlg& e) {
        // Turns the blue picture grey without saving it, so the printed colour tells the working
        // copy from the original.
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ModalScript::answerPicker({pdf});
        ModalScript::expect<CPrintOptionsDlg>([&](CPrintOptionsDlg& d) {
            EXPECT_TRUE(d.watchedFolder().isEmpty());
            d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
        });
        e.clickControl(CEditPictureDlg::IDC_PRINT);
        EXPECT_EQ(e.originalGone, 0);
        EXPECT_TRUE(e.control(CEditPictureDlg::IDC_UNDO)->isEnabled());
        ModalScript::answerMessage(host::ui::IDNO);
        escape(e);
    });
    // pdftoppm is a Linux program and needs real paths. With -singlefile it adds .png to this stem
    // and no page number.
    const QString stem = linuxPath(QStringLiteral("C:\\Pics\\page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), linuxPath(pdf), stem});
    // At 20 dots per inch this point is 4 inches from the left edge and 3 from the top.
    const QColor middle = QImage(stem + QStringLiteral(".png")).pixelColor(80, 60);
    EXPECT_LT(std::abs(middle.red() - middle.blue()), 8) << middle.name().toStdString();
    // White paper would pass the grey check above, so the point must also be dark enough to be
    // ink.
    EXPECT_LT(middle.red(), 200);
}

TEST_F(EditorTools, F6MakesTheWorkingCopyTheWallpaper) {
    const QString wallpaper = QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp");
    host::files::createFolder(QStringLiteral("C:\\WINDOWS")).ignore(host::Because::AlreadyThere);
    host::files::createFolder(QStringLiteral("C:\\WINDOWS\\system32"))
        .ignore(host::Because::AlreadyThere);
    const QString large =
        writePicture(QStringLiteral("C:\\Pics\\wide.png"), filled(1600, 1200, kSky), "image/png");
    const QByteArray original = readFile(large);
    const EditSessionResult session = edit(large, [&](CEditPictureDlg& e) {
        // No: nothing is written.
        ModalScript::answerMessage(host::ui::IDNO);
        QTest::keyClick(&e, Qt::Key_F6);
        EXPECT_EQ(ModalScript::messages().back().text,
                  QStringLiteral("Do you want to set wide.png as your wallpaper?    "));
        EXPECT_FALSE(host::files::exists(wallpaper));

        // An unsaved change is on the wallpaper; declining the smaller copy
        // keeps the picture's own size on the 1024 x 768 screen.
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ModalScript::answerMessage(host::ui::IDYES);
        ModalScript::answerMessage(host::ui::IDNO);
        expectMessage(QStringLiteral("Your desktop wallpaper was changed successfully."));
        QTest::keyClick(&e, Qt::Key_F6);
        // The success text goes through the HTML message box, so the last entry of messages() is
        // still the screen size question.
        EXPECT_TRUE(ModalScript::messages().back().text.startsWith(
            QStringLiteral("Your Screen Resolution is: 1024 by 768.")));
        EXPECT_EQ(host::gfx::pictureSize(wallpaper), QSize(1600, 1200));
        // The middle of the picture. Equal channels mean the unsaved grey reached the wallpaper,
        // as the original's 40, 90 and 200 differ.
        const QRgb shown = pixelsOf(wallpaper).pixel(800, 600);
        EXPECT_EQ(qRed(shown), qGreen(shown));
        EXPECT_EQ(qGreen(shown), qBlue(shown));
        const auto stored = host::registry::queryValue(host::registry::Hive::CurrentUser,
                                                       QStringLiteral("Control Panel\\Desktop"),
                                                       QStringLiteral("Wallpaper"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->text(), wallpaper);
        ModalScript::answerMessage(host::ui::IDNO);
        escape(e);
    });
    EXPECT_EQ(session.result, IDCANCEL);
    EXPECT_EQ(readFile(large), original);
}

TEST_F(EditorTools, F6LeavesNoScreenSizedCopyBehind) {
    host::files::createFolder(QStringLiteral("C:\\WINDOWS")).ignore(host::Because::AlreadyThere);
    host::files::createFolder(QStringLiteral("C:\\WINDOWS\\system32"))
        .ignore(host::Because::AlreadyThere);
    const QString large =
        writePicture(QStringLiteral("C:\\Pics\\wide.png"), filled(1600, 1200, kSky), "image/png");
    const EditSessionResult session = edit(large, [&](CEditPictureDlg& e) {
        // The first Yes sets the wallpaper, the second accepts the smaller copy, which opens the
        // resize dialog queued next.
        ModalScript::answerMessage(host::ui::IDYES);
        ModalScript::answerMessage(host::ui::IDYES);
        ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& d) {
            d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
            // This entry halves the picture, 1600 x 1200 to 800 x 600.
            d.resizeList()->setCurrentIndex(50);
            d.clickControl(host::ui::IDOK);
        });
        expectMessage(QStringLiteral("Your desktop wallpaper was changed successfully."));
        QTest::keyClick(&e, Qt::Key_F6);
        EXPECT_EQ(host::gfx::pictureSize(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp")),
                  QSize(800, 600));
        // The smaller copy served only to make the wallpaper file.
        EXPECT_TRUE(
            host::files::listFolder(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\_T_*.*"))
                .entries.empty());
        // No answer is queued: resizing for the wallpaper leaves the edited picture unmodified.
        escape(e);
    });
    EXPECT_EQ(session.result, IDCANCEL);
}
TEST_F(EditorTools, AUsersOwnTempNamedPictureSurvivesEveryTool) {
    const QString beach = writeFile(QStringLiteral("C:\\Pics\\beach.jpg"),
                                    gfxfixtures::jpegOf(filled(300, 200, kSky), 95));
    // Bears the _T_ prefix of the editor's temporary files in front of the edited picture's own
    // name, and lies beside that picture. It also serves as input to the watermark and the
    // panorama, and must come through byte for byte.
    const QString own = writeFile(QStringLiteral("C:\\Pics\\_T_beach.jpg"),
                                  gfxfixtures::jpegOf(filled(300, 200, qRgb(9, 9, 9)), 95));
    const QByteArray ownBytes = readFile(own);
    const EditSessionResult session = edit(beach, [&](CEditPictureDlg& e) {
        e.grab();
        ModalScript::expect<CAddTextDlg>([](CAddTextDlg& d) {
            type(d.messageEdit(), QStringLiteral("x"));
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ADD_TEXT);
        ModalScript::answerPicker({own});
        ModalScript::expect<CAddWatermarkDlg>([](CAddWatermarkDlg& d) { d.clickControl(IDOK); });
        e.clickControl(CEditPictureDlg::IDC_ADD_WATERMARK);
        expectMessage(QStringLiteral("Click on the eye you want to fix with your mouse."));
        e.clickControl(CEditPictureDlg::IDC_FIX_RED_EYE);
        ModalScript::expect<CRedEyeRemovalDlg>(
            [](CRedEyeRemovalDlg& d) { d.clickControl(CRedEyeRemovalDlg::IDC_SAVE); });
        e.OnLButtonDown(shownAt(e, QPoint(100, 100)));
        ModalScript::expect<CPanoramaDlg>([&](CPanoramaDlg& d) {
            ModalScript::answerPicker({own});
            d.clickControl(CPanoramaDlg::IDC_ADD);
            d.clickControl(CPanoramaDlg::IDC_SAVE);
        });
        e.clickControl(CEditPictureDlg::IDC_CREATE_PANORAMA);
        EXPECT_EQ(e.pictureSize(), QSize(600, 200));
        saveOver(e);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_EQ(readFile(own), ownBytes);
    // The saved original is the panorama, 300 + 300 wide, so the last tool's result reached the
    // file.
    EXPECT_EQ(host::gfx::Bitmap::fromFile(beach).size(), QSize(600, 200));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

} // namespace
