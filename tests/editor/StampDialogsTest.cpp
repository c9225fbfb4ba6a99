/*
 * Drives the text, watermark, red eye and panorama dialogs through their real modal loop and
 * checks what they hand back. A test fills the dialog's public input fields and queues the
 * messages it expects, then passes run() an action that works the controls while DoModal is
 * running. Results are read from the same dialog object once DoModal has returned, and for
 * panoramas from the picture files too. Whatever a click will open, be it a nested dialog, a file
 * picker or a message, has to be queued before that click, because the click opens it at once.
 */
#include "CAddTextDlg.h"
#include "CAddWatermarkDlg.h"
#include "CPanoramaDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "EditorFixture.h"
#include "GfxFixtures.h"
#include "ScreenReader.h"
#include "options/CEnterAdjustmentDlg.h"
#include "options/CSpecifyCoordinatesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

class StampDialogs : public EditorTest {
protected:
    // The action is queued first because DoModal does not return until the dialog has ended, so
    // nothing could be clicked after that call. The caller keeps the dialog, which lets a test
    // read its fields after the loop.
    template <class T> int run(T& dialog, std::function<void(T&)> action) {
        ModalScript::expect<T>(std::move(action));
        return dialog.DoModal();
    }
    // The default grey suits tests where the size alone matters. The panorama fixture passes
    // strong colours instead, so that the order of joined pictures can be read back from their
    // pixels.
    QString jpeg(const QString& path, int width, int height, QRgb colour = qRgb(90, 90, 90)) {
        return writeFile(path, gfxfixtures::jpegOf(filled(width, height, colour), 95));
    }
};

// Add Text

TEST_F(StampDialogs, AddTextRefusesAnEmptyOrLongMessage) {
    CAddTextDlg text;
    // Messages are queued in the order the two refused clicks raise them: first for the empty box,
    // then for 101 characters.
    expectMessage(QStringLiteral("Please enter message first."));
    expectMessage(QStringLiteral("Message is too long. Max size is 100 characters."));
    const int result = run<CAddTextDlg>(text, [](CAddTextDlg& d) {
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        // One character over the limit: the box itself takes it, and the length is checked at OK.
        // The 100 typed next replace the text instead of adding to it, and show that the limit
        // itself is accepted.
        type(d.messageEdit(), QString(101, u'x'));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        type(d.messageEdit(), QString(100, u'y'));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(text.GetMessage(), QString(100, u'y'));
    // The lists were not touched, so these are the defaults; location 1 is the entry "left lower
    // corner".
    EXPECT_EQ(text.GetFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(text.GetSizeName(), QStringLiteral("medium"));
    EXPECT_EQ(text.GetColorName(), QStringLiteral("white"));
    EXPECT_EQ(text.location, 1);
}

TEST_F(StampDialogs, AddTextPrefixesStackInFrontOfTheMessage) {
    CAddTextDlg text;
    run<CAddTextDlg>(text, [](CAddTextDlg& d) {
        type(d.messageEdit(), QStringLiteral("Ann 2005"));
        d.clickControl(CAddTextDlg::IDC_COPYRIGHT);
        EXPECT_EQ(d.messageEdit()->text(), QStringLiteral("Copyright \u00A9 Ann 2005"));
        // This sign goes in front of the whole text, the earlier sign included, so the one clicked
        // last ends up leftmost.
        d.clickControl(CAddTextDlg::IDC_REGISTERED);
        // Entries are chosen by index but read back by name below, so reordering a list would show
        // up here.
        d.control<QComboBox>(CAddTextDlg::IDC_COLOR)->setCurrentIndex(12);
        d.control<QComboBox>(CAddTextDlg::IDC_SIZE)->setCurrentIndex(2);
        d.control<QComboBox>(CAddTextDlg::IDC_FONT)->setCurrentIndex(6);
        d.locationList()->setCurrentIndex(0);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(text.GetMessage(), QStringLiteral("Registered \u00AE Copyright \u00A9 Ann 2005"));
    EXPECT_EQ(text.GetColorName(), QStringLiteral("red"));
    EXPECT_EQ(text.GetSizeName(), QStringLiteral("large"));
    EXPECT_EQ(text.GetFontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(text.location, 0);
}

// The sign goes before a message as long as the box takes, all of which
// stays: OK refuses the message as too long instead of stamping a cut one.
TEST_F(StampDialogs, AddTextASignBeforeALongMessageKeepsAllOfIt) {
    CAddTextDlg text;
    expectMessage(QStringLiteral("Message is too long. Max size is 100 characters."));
    run<CAddTextDlg>(text, [](CAddTextDlg& d) {
        // The sign adds 12 characters, spaces included, which makes 207 with these 195. Comparing
        // the full text catches a cut at the end.
        type(d.messageEdit(), QString(195, u'x'));
        d.clickControl(CAddTextDlg::IDC_COPYRIGHT);
        EXPECT_EQ(d.messageEdit()->text(),
                  QStringLiteral("Copyright \u00A9 ") + QString(195, u'x'));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        // The refused OK left the dialog open, so it has to be ended here for DoModal to return.
        d.clickControl(IDCANCEL);
    });
}

TEST_F(StampDialogs, AddTextCoordinatesAndClose) {
    // Coordinates chosen: the location is -1 and the point is handed back.
    CAddTextDlg chosen;
    // The picture size is an input the caller sets before the dialog opens; it reaches the title
    // of the nested coordinates dialog.
    chosen.pictureWidth = 640;
    chosen.pictureHeight = 480;
    run<CAddTextDlg>(chosen, [](CAddTextDlg& d) {
        // Queued inside the outer action, just before the click that opens it. That click returns
        // after the nested dialog has closed, so the checks below already see the outcome.
        ModalScript::expect<CSpecifyCoordinatesDlg>([](CSpecifyCoordinatesDlg& c) {
            EXPECT_EQ(c.windowTitle(),
                      QStringLiteral("Specify Coordinates - (Picture Size: 640 x 480)"));
            type(c.xEdit(), QStringLiteral("120"));
            type(c.yEdit(), QStringLiteral("33"));
            c.clickControl(IDOK);
        });
        d.clickControl(CAddTextDlg::IDC_COORDINATES);
        EXPECT_TRUE(d.coordinatesBox()->isChecked());
        EXPECT_FALSE(d.locationList()->isEnabled());
        // With a point given the list is emptied as well as disabled, so leaving the coordinates
        // mode has to fill it again.
        EXPECT_EQ(d.locationList()->count(), 0);
        type(d.messageEdit(), QStringLiteral("here"));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(chosen.location, -1);
    EXPECT_EQ(QPoint(chosen.x, chosen.y), QPoint(120, 33));

    // Specify Coordinates closed: unchecked, the list back on "left lower corner".
    CAddTextDlg closed;
    run<CAddTextDlg>(closed, [](CAddTextDlg& d) {
        ModalScript::expect<CSpecifyCoordinatesDlg>(
            [](CSpecifyCoordinatesDlg& c) { c.clickControl(IDCANCEL); });
        // Moves the list off its default first. Otherwise an unchanged list could not be told from
        // one put back to entry 1.
        d.locationList()->setCurrentIndex(0);
        d.clickControl(CAddTextDlg::IDC_COORDINATES);
        EXPECT_FALSE(d.coordinatesBox()->isChecked());
        EXPECT_TRUE(d.locationList()->isEnabled());
        EXPECT_EQ(d.locationList()->currentText(), QStringLiteral("left lower corner"));
        type(d.messageEdit(), QStringLiteral("there"));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(closed.location, 1);

    // Close returns the defaults, whatever was chosen.
    CAddTextDlg cancelled;
    EXPECT_EQ(run<CAddTextDlg>(cancelled,
                               [](CAddTextDlg& d) {
                                   // Both the message and the location are changed before closing,
                                   // so a value copied out on cancel would show in the checks
                                   // below.
                                   type(d.messageEdit(), QStringLiteral("gone"));
                                   d.locationList()->setCurrentIndex(0);
                                   d.clickControl(IDCANCEL);
                               }),
              IDCANCEL);
    EXPECT_EQ(cancelled.GetMessage(), QString());
    EXPECT_EQ(cancelled.GetFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(cancelled.location, 1);
}

// The coordinates box of both stamps follows its state however it changes:
// a screen reader's toggle asks for the point and takes the list away as a
// click does, and a refused point unticks the box again.
TEST_F(StampDialogs, TheCoordinatesBoxesFollowAToggleWithoutAClick) {
    // Runs the same check on either dialog. With given true the point is accepted, the box stays
    // ticked and the list is disabled; with false the point is refused and both return to their
    // former state.
    const auto toggled = [](QCheckBox* box, QComboBox* list, bool given) {
        // Set by the nested script, which runs inside the toggle below, so the reference is still
        // valid then. It proves that the toggle really opened the dialog.
        bool asked = false;
        ModalScript::expect<CSpecifyCoordinatesDlg>([given, &asked](CSpecifyCoordinatesDlg& c) {
            asked = true;
            type(c.xEdit(), QStringLiteral("12"));
            type(c.yEdit(), QStringLiteral("3"));
            c.clickControl(given ? IDOK : IDCANCEL);
        });
        // A failed ASSERT leaves this lambda and not the test, so the caller still goes on to
        // cancel its dialog.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(asked);
        EXPECT_EQ(box->isChecked(), given);
        EXPECT_EQ(list->isEnabled(), !given);
        if (given) {
            // Unticking asks for no point, so no script is queued for it. The count check matters
            // because ticking had emptied the list.
            ASSERT_TRUE(toggleByScreenReader(box));
            EXPECT_TRUE(list->isEnabled());
            EXPECT_GT(list->count(), 0);
        }
    };
    for (bool given : {true, false}) {
        SCOPED_TRACE(given);
        CAddTextDlg text;
        text.pictureWidth = text.pictureHeight = 100;
        run<CAddTextDlg>(text, [&](CAddTextDlg& d) {
            toggled(d.coordinatesBox(), d.locationList(), given);
            d.clickControl(IDCANCEL);
        });
        CAddWatermarkDlg watermark;
        // The sizes are set so that the point 12, 3 lies inside the picture: a watermark of 10 x
        // 10 placed there ends at 22, 13, well within 100 x 100.
        watermark.maxWidth = watermark.maxHeight = 100;
        watermark.width = watermark.originalWidth = watermark.height = watermark.originalHeight =
            10;
        run<CAddWatermarkDlg>(watermark, [&](CAddWatermarkDlg& d) {
            toggled(d.coordinatesBox(), d.locationList(), given);
            d.clickControl(IDCANCEL);
        });
    }
}

// Add Watermark

TEST_F(StampDialogs, AddWatermarkResizesFromTheWatermarksOwnSize) {
    CAddWatermarkDlg watermark;
    watermark.maxWidth = 640;
    watermark.maxHeight = 480;
    watermark.width = watermark.originalWidth = 200;
    watermark.height = watermark.originalHeight = 150;
    run<CAddWatermarkDlg>(watermark, [](CAddWatermarkDlg& d) {
        EXPECT_EQ(d.widthEdit()->text(), QStringLiteral("200"));
        EXPECT_EQ(d.transparencyList()->currentText(), QStringLiteral("30%"));
        EXPECT_EQ(d.locationList()->currentText(), QStringLiteral("left upper corner"));
        // Entry n takes n percent off the original size. Entry 99 leaves 1 percent: 200 gives 2,
        // and 150 gives 1.5, which is cut to 1. Entry 0 comes last and brings back 200 x 150,
        // which would fail if sizes were worked out from the current values instead of the
        // original ones.
        const struct {
            int entry;
            const char* width;
            const char* height;
        } cases[] = {{50, "100", "75"}, {99, "2", "1"}, {0, "200", "150"}};
        for (const auto& c : cases) {
            d.resizeList()->setCurrentIndex(c.entry);
            EXPECT_EQ(d.widthEdit()->text(), QLatin1String(c.width)) << c.entry;
            EXPECT_EQ(d.heightEdit()->text(), QLatin1String(c.height)) << c.entry;
        }
        // The loop ended on entry 0, so a reduced size is chosen again to see it handed back on
        // OK.
        d.resizeList()->setCurrentIndex(50);
        d.locationList()->setCurrentIndex(3);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(QSize(watermark.width, watermark.height), QSize(100, 75));
    EXPECT_EQ(watermark.location, 3);
    // The field holds the index in the list, not the percentage.
    EXPECT_EQ(watermark.transparency, 2) << "the default, 30 percent";
}

TEST_F(StampDialogs, AddWatermarkRefusesSizesOutsideThePicture) {
    CAddWatermarkDlg watermark;
    watermark.maxWidth = 640;
    watermark.maxHeight = 480;
    // Starts wider than the picture, so the very first OK is refused although nothing was typed.
    // The edits below then meet the limits exactly: 640 and 480 are accepted, while a height of 0
    // is refused.
    watermark.width = watermark.originalWidth = 700;
    watermark.height = watermark.originalHeight = 100;
    expectMessage(QStringLiteral("Maximum watermark width is: 640 pixels."));
    expectMessage(QStringLiteral("Minimum watermark height is 1 pixel."));
    run<CAddWatermarkDlg>(watermark, [](CAddWatermarkDlg& d) {
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        type(d.widthEdit(), QStringLiteral("640"));
        type(d.heightEdit(), QStringLiteral("0"));
        d.clickControl(IDOK);
        EXPECT_FALSE(d.isEnded());
        type(d.heightEdit(), QStringLiteral("480"));
        d.transparencyList()->setCurrentIndex(8);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(watermark.modalResult(), IDOK);
    EXPECT_EQ(QSize(watermark.width, watermark.height), QSize(640, 480));
    EXPECT_EQ(watermark.transparency, 8);
}

// Red Eye Removal

TEST_F(StampDialogs, RedEyeSavedAtOnceGivesTheDefaults) {
    CRedEyeRemovalDlg redEye;
    EXPECT_EQ(run<CRedEyeRemovalDlg>(
                  redEye,
                  [](CRedEyeRemovalDlg& d) {
                      EXPECT_EQ(d.brushSizeList()->currentText(), QStringLiteral("12 pixels"));
                      EXPECT_EQ(d.magnificationList()->currentText(), QStringLiteral("none"));
                      // Save ends the dialog with IDOK, the result other code would expect from an
                      // OK button.
                      d.clickControl(CRedEyeRemovalDlg::IDC_SAVE);
                  }),
              IDOK);
    // The position handed back is an offset from the point picked in the picture, so an unmoved
    // brush gives 0, 0.
    EXPECT_EQ(QPoint(redEye.brushX, redEye.brushY), QPoint(0, 0));
    EXPECT_EQ(redEye.brushSize, 12);
    EXPECT_EQ(redEye.magnification, 1);
    EXPECT_EQ(QColor(redEye.red, redEye.green, redEye.blue), QColor(16, 16, 16));
}

TEST_F(StampDialogs, RedEyeAtTwiceTheSize) {
    CRedEyeRemovalDlg redEye;
    run<CRedEyeRemovalDlg>(redEye, [](CRedEyeRemovalDlg& d) {
        d.magnificationList()->setCurrentIndex(1);
        // The brush grows with the magnification, 12 to 24, so it covers the same part of the
        // picture. The list follows to the matching entry.
        EXPECT_EQ(d.brushSize, 24);
        EXPECT_EQ(d.brushSizeList()->currentText(), QStringLiteral("24 pixels"));
        d.OnLButtonDown(QPoint(100, 110));
        d.clickControl(CRedEyeRemovalDlg::IDC_SAVE);
    });
    // Offsets are in picture pixels, counted from the picked point, which sits 20 pixels into the
    // shown square. For x: 100 less the preview's left edge at 32 is 68, halved for the
    // magnification is 34, less 20 is 14.
    EXPECT_EQ(QPoint(redEye.brushX, redEye.brushY), QPoint(14, 14));
    EXPECT_EQ(redEye.brushSize, 24);
    EXPECT_EQ(redEye.magnification, 2);
}

TEST_F(StampDialogs, RedEyeBrushSizeBackAndForth) {
    CRedEyeRemovalDlg redEye;
    run<CRedEyeRemovalDlg>(redEye, [](CRedEyeRemovalDlg& d) {
        d.magnificationList()->setCurrentIndex(1);
        d.magnificationList()->setCurrentIndex(0);
        // Doubling and then halving has to come back to the same size, without drift.
        EXPECT_EQ(d.brushSize, 12);
        // Entry 24 is 25 pixels, as the list starts at 1. An odd size is a useful case here: 25
        // doubles to 50 and halves back to 25 exactly.
        d.brushSizeList()->setCurrentIndex(24);
        d.magnificationList()->setCurrentIndex(1);
        EXPECT_EQ(d.brushSize, 50);
        d.magnificationList()->setCurrentIndex(0);
        EXPECT_EQ(d.brushSize, 25);
        // Beyond the list: it keeps its selection.
        d.brushSizeList()->setCurrentIndex(39);
        d.magnificationList()->setCurrentIndex(1);
        EXPECT_EQ(d.brushSize, 80);
        EXPECT_EQ(d.brushSizeList()->currentText(), QStringLiteral("40 pixels"));
        d.clickControl(CRedEyeRemovalDlg::IDC_CLOSE);
    });
    EXPECT_EQ(redEye.modalResult(), IDCANCEL);
}

TEST_F(StampDialogs, RedEyeColourAndMoves) {
    CRedEyeRemovalDlg redEye;
    run<CRedEyeRemovalDlg>(redEye, [](CRedEyeRemovalDlg& d) {
        // Typing alone changes nothing until Adjust Color.
        type(d.colourEdit(CRedEyeRemovalDlg::IDC_RED), QStringLiteral("300"));
        EXPECT_EQ(d.red, 16);
        type(d.colourEdit(CRedEyeRemovalDlg::IDC_BLUE), QStringLiteral("-1"));
        d.clickControl(CRedEyeRemovalDlg::IDC_ADJUST_COLOR);
        // Values are limited to 0 to 255 when applied: 300 becomes 255 and -1 becomes 0. Green was
        // not typed into and stays at 16, as the last check shows.
        EXPECT_EQ(d.red, 255);
        EXPECT_EQ(d.blue, 0);
        // The limited value is also written back into the box, so the user sees what was really
        // applied.
        EXPECT_EQ(d.colourEdit(CRedEyeRemovalDlg::IDC_RED)->text(), QStringLiteral("255"));

        // A move button asks for its step in a dialog of its own, so a new script is queued before
        // each of the three clicks.
        ModalScript::expect<CEnterAdjustmentDlg>([](CEnterAdjustmentDlg& a) {
            type(a.stepEdit(), QStringLiteral("7"));
            a.clickControl(IDOK);
        });
        d.clickControl(CRedEyeRemovalDlg::IDC_MOVE_RIGHT);
        ModalScript::expect<CEnterAdjustmentDlg>([](CEnterAdjustmentDlg& a) {
            type(a.stepEdit(), QStringLiteral("3"));
            a.clickControl(IDOK);
        });
        d.clickControl(CRedEyeRemovalDlg::IDC_MOVE_UP);
        // A cancelled step must leave the brush where it is; a move to the left would change the
        // 59 checked below.
        ModalScript::expect<CEnterAdjustmentDlg>(
            [](CEnterAdjustmentDlg& a) { a.clickControl(IDCANCEL); });
        d.clickControl(CRedEyeRemovalDlg::IDC_MOVE_LEFT);
        // While the dialog is open the position is in window coordinates. The brush starts at 52,
        // 62, so 7 to the right and 3 up give 59 both times.
        EXPECT_EQ(QPoint(d.brushX, d.brushY), QPoint(59, 59));
        d.clickControl(CRedEyeRemovalDlg::IDC_SAVE);
    });
    // The same position as an offset from the start: 59 - 52 is 7 and 59 - 62 is -3. Up is
    // negative.
    EXPECT_EQ(QPoint(redEye.brushX, redEye.brushY), QPoint(7, -3));
    EXPECT_EQ(QColor(redEye.red, redEye.green, redEye.blue), QColor(255, 16, 0));
}

TEST_F(StampDialogs, RedEyePreviewShowsTheSquareAroundTheClick) {
    // Left half red, right half blue; clicked at (30, 25), the square runs
    // from (10, 5): the colours change at its column 10, client x 32 + 20.
    QImage halves = filled(80, 60, qRgb(230, 20, 20));
    for (int y = 0; y < 60; ++y)
        for (int x = 20; x < 80; ++x)
            halves.setPixel(x, y, qRgb(20, 20, 230));
    // PNG keeps pixels exactly, so the colours below can be compared without a tolerance.
    const QString picture =
        writePicture(kWork + QStringLiteral("_ENHC_halves.png"), halves, "image/png");
    CRedEyeRemovalDlg redEye;
    redEye.SetWorkingCopyPath(picture);
    redEye.sourceX = 10;
    redEye.sourceY = 5;
    run<CRedEyeRemovalDlg>(redEye, [](CRedEyeRemovalDlg& d) {
        d.magnificationList()->setCurrentIndex(1);
        // grab() paints the window at once; the preview and the brush state are read after a
        // paint, here and after the click below.
        d.grab();
        const QImage& preview = d.preview();
        ASSERT_EQ(preview.size(), QSize(100, 100));
        // The colours change at column 10 of the square, which is column 20 of the preview at
        // twice the size. Columns 17 and 22 lie on either side of it, with a little room for the
        // edge.
        EXPECT_EQ(qRed(preview.pixel(17, 50)), 230);
        EXPECT_EQ(qBlue(preview.pixel(22, 50)), 230);
        EXPECT_TRUE(d.brushShown());
        // This point is left of the preview, which starts at client x 32.
        d.OnLButtonDown(QPoint(10, 10));
        d.grab();
        EXPECT_FALSE(d.brushShown()) << "a corner outside the preview is not drawn";
        d.clickControl(CRedEyeRemovalDlg::IDC_CLOSE);
    });
}

TEST_F(StampDialogs, RedEyeHelpShowsItsPageInTheHelpBox) {
    QByteArray page;
    // Queued before the dialog runs, since the Help click opens the box. The page is read while
    // the box is open, so the test does not depend on the file outlasting it.
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        EXPECT_EQ(box.GetCaption(), QStringLiteral(" Help"));
        EXPECT_EQ(QSize(box.boxWidth, box.boxHeight), QSize(900, 320));
        page = readFile(box.GetPageFile());
    });
    CRedEyeRemovalDlg redEye;
    run<CRedEyeRemovalDlg>(redEye, [](CRedEyeRemovalDlg& d) {
        d.clickControl(CRedEyeRemovalDlg::IDC_HELP);
        // Ending the help box must not end the dialog that opened it.
        EXPECT_FALSE(d.isEnded());
        d.clickControl(CRedEyeRemovalDlg::IDC_CLOSE);
    });
    EXPECT_TRUE(page.contains("<u>Red Eye Removal</u>"));
    EXPECT_TRUE(page.contains("When you are done click on the Save button.</b></font><p>"));
    EXPECT_TRUE(page.contains("<font color=\"red\" size=\"4\" face=\"Arial\"><b>Tip: you can "
                              "click with your mouse on the picture"));
}

// Panorama

class PanoramaDialog : public StampDialogs {
protected:
    // The base goes first, since the pictures are written through its helpers. The three share one
    // size, as a panorama demands, and differ in colour so that each can be recognised in the
    // saved result.
    void SetUp() override {
        StampDialogs::SetUp();
        working_ = jpeg(kWork + QStringLiteral("_ENHC_beach.jpg"), 80, 60, qRgb(220, 20, 20));
        green_ = jpeg(QStringLiteral("C:\\Pics\\green.jpg"), 80, 60, qRgb(20, 200, 20));
        blue_ = jpeg(QStringLiteral("C:\\Pics\\blue.jpg"), 80, 60, qRgb(20, 20, 220));
    }
    // The picker's answer is queued before the click that opens the picker. This works on
    // panorama_, so a test with a dialog of its own has to do both steps itself.
    void add(const QString& path) {
        ModalScript::answerPicker({path});
        panorama_.clickControl(CPanoramaDlg::IDC_ADD);
    }
    // Reads working_ when called, so a test can put another picture there first. The picture's own
    // path and its working copy are given separately; the list shows the working copy, and Save
    // writes over it.
    int runPanorama(std::function<void(CPanoramaDlg&)> action) {
        panorama_.SetPicturePath(QStringLiteral("C:\\Pics\\beach.jpg"));
        panorama_.SetWorkingCopyPath(working_);
        return run<CPanoramaDlg>(panorama_, std::move(action));
    }
    // Row 30 is the middle of pictures 60 high. They are joined side by side, so only the column
    // tells them apart.
    static QRgb at(const QImage& image, int x) { return image.pixel(x, 30); }

    // The object the actions receive as d, which is why add() can be called from inside them.
    CPanoramaDlg panorama_;
    QString working_, green_, blue_;
};

TEST_F(PanoramaDialog, SavesThePicturesInTheListsOrderOverTheWorkingCopy) {
    const int result = runPanorama([&](CPanoramaDlg& d) {
        EXPECT_EQ(d.rows(), QStringList{working_});
        EXPECT_EQ(d.selectedRow(), 0);
        EXPECT_EQ(d.panoramaSize(), QSize(80, 60));
        // The working copy is the selected row, and it cannot be deleted.
        EXPECT_FALSE(d.control(CPanoramaDlg::IDC_DELETE)->isEnabled());
        add(green_);
        add(blue_);
        // The working copy moved to the right end.
        d.OnMoveDown();
        // Adding pictures left the working copy selected in row 0, so two moves take it past green
        // and blue to row 2, with the selection following.
        d.OnMoveDown();
        EXPECT_EQ(d.rows(), (QStringList{green_, blue_, working_}));
        EXPECT_EQ(d.selectedRow(), 2);
        EXPECT_FALSE(d.control(CPanoramaDlg::IDC_MOVE_DOWN)->isEnabled());
        EXPECT_TRUE(d.control(CPanoramaDlg::IDC_MOVE_UP)->isEnabled());
        d.clickControl(CPanoramaDlg::IDC_SAVE);
    });
    EXPECT_EQ(result, IDOK);
    const QImage saved = pixelsOf(working_);
    // Three pictures of 80 make 240 columns: green from 0, blue from 80, red from 160. The samples
    // lie near both ends of each band, so a picture shifted or scaled would be noticed.
    ASSERT_EQ(saved.size(), QSize(240, 60));
    const struct {
        int x;
        QRgb colour;
    } samples[] = {{10, qRgb(20, 200, 20)},  {70, qRgb(20, 200, 20)},  {90, qRgb(20, 20, 220)},
                   {150, qRgb(20, 20, 220)}, {170, qRgb(220, 20, 20)}, {235, qRgb(220, 20, 20)}};
    for (const auto& s : samples) {
        // JPEG changes colours slightly, and these pixels have been compressed more than once,
        // hence the tolerance.
        EXPECT_NEAR(qRed(at(saved, s.x)), qRed(s.colour), 12) << s.x;
        EXPECT_NEAR(qGreen(at(saved, s.x)), qGreen(s.colour), 12) << s.x;
        EXPECT_NEAR(qBlue(at(saved, s.x)), qBlue(s.colour), 12) << s.x;
    }
    // After saving, the working copy is the only file left: no temporary file may stay behind.
    EXPECT_TRUE(leftovers() == QStringList{QStringLiteral("_ENHC_beach.jpg")})
        << leftovers().join(u' ').toStdString();
}

TEST_F(PanoramaDialog, RefusesWhatDoesNotBelong) {
    // The same sides swapped, so a check of the area alone would let it through.
    const QString turned = jpeg(QStringLiteral("C:\\Pics\\turned.jpg"), 60, 80);
    const QString png =
        writePicture(QStringLiteral("C:\\Pics\\flat.png"), filled(80, 60, 0), "image/png");
    // One message for each refusal, in the order the action meets them: the turned picture, the
    // repeated one, the PNG, deleting the original and saving a single picture.
    expectMessage(QStringLiteral("All pictures must have resolution: 80 x 60"));
    expectMessage(QStringLiteral("C:\\PICS\\GREEN.JPG is already in this panorama view."));
    expectMessage(QStringLiteral("flat.png - file format is not supported."));
    expectMessage(QStringLiteral("Your original panorama picture can't be deleted."));
    expectMessage(QStringLiteral("You need at least two pictures."));
    const int result = runPanorama([&](CPanoramaDlg& d) {
        add(turned);
        add(green_);
        // The same file as green_ in capitals: paths are compared without regard to case, while
        // the message repeats the path as it was given.
        add(QStringLiteral("C:\\PICS\\GREEN.JPG"));
        // Dropped files go through the same checks as picked ones.
        d.OnDropFiles({png});
        EXPECT_EQ(d.rows(), (QStringList{working_, green_}));
        d.list()->setCurrentItem(d.list()->topLevelItem(1));
        EXPECT_EQ(d.selectedRow(), 1);
        EXPECT_TRUE(d.control(CPanoramaDlg::IDC_DELETE)->isEnabled());
        d.OnDelete();
        EXPECT_EQ(d.rows(), QStringList{working_});
        // With the last row gone, the selection falls back to the one before it.
        EXPECT_EQ(d.selectedRow(), 0);
        // The last of three deleted: the one before it is selected.
        add(green_);
        add(blue_);
        d.list()->setCurrentItem(d.list()->topLevelItem(2));
        d.OnDelete();
        EXPECT_EQ(d.rows(), (QStringList{working_, green_}));
        EXPECT_EQ(d.selectedRow(), 1);
        d.list()->setCurrentItem(d.list()->topLevelItem(1));
        d.OnDelete();
        d.list()->setCurrentItem(d.list()->topLevelItem(0));
        // Called directly because the button is disabled for the original; the handler has to
        // refuse by itself as well.
        d.OnDelete();
        // One picture is left in the list, which is not enough to save.
        d.clickControl(CPanoramaDlg::IDC_SAVE);
        EXPECT_FALSE(d.isEnded());
        d.clickControl(CPanoramaDlg::IDC_CLOSE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(pixelsOf(working_).size(), QSize(80, 60)) << "nothing written";
}

TEST_F(PanoramaDialog, APanoramaTooLargeForOnePictureKeepsTheWindowOpen) {
    // 50 pictures 1400 pixels wide make 70000: more than a JPEG can hold.
    working_ = jpeg(kWork + QStringLiteral("_ENHC_wide.jpg"), 1400, 8);
    // The whole file is kept, so that even a rewrite with the same picture in it would be noticed.
    const QByteArray before = readFile(working_);
    QStringList others;
    // Starts at 1 because the working copy is the first of the 50. The width passes 65535, the
    // most a JPEG's 16-bit size fields can state.
    for (int i = 1; i < 50; ++i)
        others << jpeg(QStringLiteral("C:\\Pics\\w%1.jpg").arg(i), 1400, 8);
    expectMessage(QStringLiteral("Your panorama view would be 70000 x 8 pixels: too large for one "
                                 "picture.<p>Please use fewer pictures."));
    const int result = runPanorama([&](CPanoramaDlg& d) {
        d.OnDropFiles(others);
        EXPECT_EQ(d.rows().size(), 50);
        // Adding stops at 50 pictures, although the size is not checked until Save.
        EXPECT_FALSE(d.control(CPanoramaDlg::IDC_ADD)->isEnabled());
        d.clickControl(CPanoramaDlg::IDC_SAVE);
        EXPECT_FALSE(d.isEnded());
        d.clickControl(CPanoramaDlg::IDC_CLOSE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(readFile(working_), before);
}

TEST_F(PanoramaDialog, AUsersOwnTempNamedPictureSurvives) {
    // Named like the program's own temporary files, but the user's: in the
    // panorama, and beside the work folder's files.
    const QString own = jpeg(QStringLiteral("C:\\Pics\\_T_beach.jpg"), 80, 60, qRgb(20, 200, 20));
    const QByteArray ownBytes = readFile(own);
    // Named after the working copy with _T_ in front, and not a picture at all. A window that
    // cleaned up by name instead of by what it had made itself would remove it.
    const QString stale = writeFile(kWork + QStringLiteral("_T__ENHC_beach.jpg"), "kept");
    // The first round closes without saving; the second saves. The user's picture has to come
    // through both byte for byte.
    runPanorama([&](CPanoramaDlg& d) {
        add(own);
        d.clickControl(CPanoramaDlg::IDC_CLOSE);
    });
    EXPECT_EQ(readFile(own), ownBytes);
    EXPECT_EQ(readFile(stale), QByteArray("kept")) << "not made by this window";

    // A new dialog, as panorama_ has already run. It is given no picture path, just the working
    // copy.
    CPanoramaDlg again;
    again.SetWorkingCopyPath(working_);
    run<CPanoramaDlg>(again, [&](CPanoramaDlg& d) {
        ModalScript::answerPicker({own});
        d.clickControl(CPanoramaDlg::IDC_ADD);
        d.clickControl(CPanoramaDlg::IDC_SAVE);
    });
    EXPECT_EQ(again.modalResult(), IDOK);
    EXPECT_EQ(readFile(own), ownBytes);
    // Two pictures of 80 side by side, which proves that the user's picture was used and not
    // merely left alone.
    EXPECT_EQ(pixelsOf(working_).size(), QSize(160, 60));
}

TEST_F(PanoramaDialog, PreviewOfTheSelectedPicture) {
    // Replaces the fixture's picture before the dialog runs, to have one of a known, larger size.
    working_ = jpeg(kWork + QStringLiteral("_ENHC_small.jpg"), 200, 150);
    runPanorama([&](CPanoramaDlg& d) {
        d.grab();
        EXPECT_EQ(d.preview().size(), QSize(200, 150));
        // The picture is shown unscaled, and this corner puts its middle at 490, 200: 390 + 100
        // and 125 + 75.
        EXPECT_EQ(d.previewPosition(), QPoint(390, 125));
        d.clickControl(CPanoramaDlg::IDC_CLOSE);
    });
}

} // namespace
