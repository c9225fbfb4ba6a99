/*
 * Runs the editor's option dialogs one after another and checks the limits they enforce, the
 * controls they enable and the values they hand back. A test sets a dialog's public fields as
 * input, run() queues a script and opens the dialog, and the same fields are read as output once
 * DoModal() returns. Expected message boxes are registered before the dialog opens, in the order
 * the script will provoke them. Several tests also pin down what cancelling leaves in the fields,
 * which differs from dialog to dialog: -1, 0, defaults or even the current selection.
 */
#include "CResizePictureOptionsDlg.h"
#include "EditPictureRules.h"
#include "EditorFixture.h"
#include "ResizeOptions.h"
#include "ScreenReader.h"
#include "options/CCropOptionsDlg.h"
#include "options/CEnterAdjustmentDlg.h"
#include "options/CFilterStrengthDlg.h"
#include "options/CMagnifyPictureAreaDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CSpecifyCoordinatesDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "options/CViewOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

class OptionDialogs : public EditorTest {
protected:
    // Runs a dialog with the scripted action in between.
    template <class T> int run(T& dialog, std::function<void(T&)> action) {
        // The script must be queued before DoModal(), which does not return until the dialog has
        // ended. A script therefore has to close its dialog, by a button, a key or a broadcast.
        ModalScript::expect<T>(std::move(action));
        return dialog.DoModal();
    }
    // Bit 4 of the mask is drive E, counting A as bit 0. The pictures used with it lie on C:, so a
    // dialog closes because its file is missing, not because of the drive letter.
    host::ui::VolumeBroadcast removal() const {
        return {host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4};
    }
};

TEST_F(OptionDialogs, CropKeepsThePixelsWithinItsLimits) {
    CCropOptionsDlg crop;
    // The order follows the script: typing 0 brings the minimum message, typing 600 the maximum
    // one. The later 12 lies within 1 to 500 and brings none.
    expectMessage(QStringLiteral("Min Size: 1 pixel."));
    expectMessage(QStringLiteral("Max Size: 500 pixels."));
    const int result = run<CCropOptionsDlg>(crop, [&](CCropOptionsDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Crop Picture Options"));
        ASSERT_EQ(d.sideList()->count(), 4);
        EXPECT_EQ(d.sideList()->itemText(3), QStringLiteral("Right"));
        EXPECT_EQ(d.pixelsEdit()->text(), QStringLiteral("50"));
        type(d.pixelsEdit(), QStringLiteral("0"));
        // The field is corrected while typing, without waiting for OK: 0 becomes 1, and 600
        // becomes 500 below.
        EXPECT_EQ(d.pixelsEdit()->text(), QStringLiteral("1"));
        type(d.pixelsEdit(), QStringLiteral("600"));
        EXPECT_EQ(d.pixelsEdit()->text(), QStringLiteral("500"));
        type(d.pixelsEdit(), QStringLiteral("12"));
        d.sideList()->setCurrentIndex(CropLeft);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The side handed back is the list index, so CropLeft comes out as 2.
    EXPECT_EQ(crop.side, 2);
    EXPECT_EQ(crop.pixels, 12);

    CCropOptionsDlg cancelled;
    EXPECT_EQ(run<CCropOptionsDlg>(cancelled,
                                   [](CCropOptionsDlg& d) {
                                       d.sideList()->setCurrentIndex(3);
                                       d.clickControl(IDCANCEL);
                                   }),
              IDCANCEL);
    // Cancel discards the selection: index 3 was chosen, yet side stays at -1, which callers can
    // tell from a real side because those start at 0.
    EXPECT_EQ(cancelled.side, -1);
}

TEST_F(OptionDialogs, RotateHandsBackTheChosenTurn) {
    CRotatePictureOptionsDlg rotate;
    EXPECT_EQ(run<CRotatePictureOptionsDlg>(rotate,
                                            [](CRotatePictureOptionsDlg& d) {
                                                EXPECT_EQ(d.choiceList()->itemText(4),
                                                          QStringLiteral("Flip Picture Vertical"));
                                                d.choiceList()->setCurrentIndex(2);
                                                d.clickControl(IDOK);
                                            }),
              IDOK);
    // The choice is the plain list index, 2 here, and -1 after Escape below.
    EXPECT_EQ(rotate.choice, 2);
    CRotatePictureOptionsDlg cancelled;
    run<CRotatePictureOptionsDlg>(cancelled, [](CRotatePictureOptionsDlg& d) { escape(d); });
    EXPECT_EQ(cancelled.choice, -1);
}

TEST_F(OptionDialogs, FilterStrengthListsItsRangeAndSetsTheStrengthEvenOnEscape) {
    CFilterStrengthDlg sharpen;
    // The list starts at 9 when minimum is left alone, so strength 25 must be preselected at index
    // 25 - 9 = 16.
    sharpen.strength = 25;
    EXPECT_EQ(run<CFilterStrengthDlg>(sharpen,
                                      [](CFilterStrengthDlg& d) {
                                          ASSERT_EQ(d.strengthList()->count(), 42);
                                          EXPECT_EQ(d.strengthList()->itemText(0),
                                                    QStringLiteral("9"));
                                          EXPECT_EQ(d.strengthList()->currentIndex(), 16);
                                          d.strengthList()->setCurrentIndex(0);
                                          escape(d);
                                      }),
              IDCANCEL);
    // Escape returns IDCANCEL but still writes the selected strength: index 0 gives 9, replacing
    // the 25 that was passed in. A caller has to look at the result code to tell the two endings
    // apart.
    EXPECT_EQ(sharpen.strength, 9);

    // Strength 60 is not in the list, so the dialog falls back to index 5. With a minimum of 1
    // that is strength 1 + 5 = 6, which OK then hands back.
    CFilterStrengthDlg outside;
    outside.minimum = 1;
    outside.strength = 60;
    run<CFilterStrengthDlg>(outside, [](CFilterStrengthDlg& d) {
        EXPECT_EQ(d.strengthList()->currentIndex(), 5);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(outside.strength, 6);
}

TEST_F(OptionDialogs, SpecifyCoordinatesAcceptsOnlyPointsOfThePicture) {
    CSpecifyCoordinatesDlg coordinates;
    coordinates.pictureWidth = 640;
    coordinates.pictureHeight = 480;
    // Coordinates count from 0, so a width of 640 allows x up to 639. Entering 640 must bring this
    // message and leave the dialog open for another try.
    expectMessage(QStringLiteral("X coordinate is beyond picture's size."));
    EXPECT_EQ(run<CSpecifyCoordinatesDlg>(
                  coordinates,
                  [](CSpecifyCoordinatesDlg& d) {
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Specify Coordinates - "
                                                                "(Picture Size: 640 x 480)"));
                      d.xEdit()->setText(QStringLiteral("640"));
                      d.clickControl(IDOK);
                      EXPECT_FALSE(d.isEnded());
                      d.xEdit()->setText(QStringLiteral("639"));
                      d.yEdit()->setText(QStringLiteral("479"));
                      d.clickControl(IDOK);
                  }),
              IDOK);
    EXPECT_EQ(QPoint(coordinates.x, coordinates.y), QPoint(639, 479));

    // Reuses the object that holds (639, 479) to show that Cancel resets both coordinates to 0
    // instead of keeping the earlier point.
    run<CSpecifyCoordinatesDlg>(coordinates,
                                [](CSpecifyCoordinatesDlg& d) { d.clickControl(IDCANCEL); });
    EXPECT_EQ(QPoint(coordinates.x, coordinates.y), QPoint(0, 0));
}

TEST_F(OptionDialogs, TextThatIsNoNumberGetsTheClassLibrarysMessage) {
    CEnterAdjustmentDlg adjustment;
    // The two plain answers serve the class library's own messages, for "x" and "2000"; their
    // texts are compared afterwards through messages(). The two expected messages serve the
    // dialog's own limits, for "0" and "11". The four are queued in the order in which the loop
    // below triggers them.
    ModalScript::answerMessage(IDOK);
    ModalScript::answerMessage(IDOK);
    expectMessage(QStringLiteral("Minimum pixel adjustment is 1 pixel."));
    expectMessage(QStringLiteral("Maximum pixel adjustment is 10 pixels."));
    EXPECT_EQ(run<CEnterAdjustmentDlg>(adjustment,
                                       [](CEnterAdjustmentDlg& d) {
                                           // The first four texts each bring a message and keep
                                           // the dialog open, so the loop can press OK again.
                                           // "2000" fails the general range of 0 to 1000, while
                                           // "0" and "11" pass that and fail the dialog's range of
                                           // 1 to 10. "10" is accepted and closes the dialog.
                                           for (const char* text : {"x", "2000", "0", "11", "10"}) {
                                               d.stepEdit()->setText(QLatin1String(text));
                                               d.clickControl(IDOK);
                                           }
                                       }),
              IDOK);
    EXPECT_EQ(adjustment.step, 10);
    const auto& shown = ModalScript::messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please enter an integer."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Please enter an integer between 0 and 1000."));

    run<CEnterAdjustmentDlg>(adjustment, [](CEnterAdjustmentDlg& d) { d.clickControl(IDCANCEL); });
    // Cancel overwrites the 10 left by the first run with 0.
    EXPECT_EQ(adjustment.step, 0);
}

TEST_F(OptionDialogs, ChoiceDialogsHandBackTheButtonPressed) {
    CUndoRestoreDlg undo;
    // Without an undo step the Undo button is disabled, and Restore remains as the way to finish
    // with IDOK.
    undo.undoAvailable = 0;
    EXPECT_EQ(run<CUndoRestoreDlg>(undo,
                                   [](CUndoRestoreDlg& d) {
                                       EXPECT_FALSE(
                                           d.control(CUndoRestoreDlg::IDC_UNDO)->isEnabled());
                                       enter(d); // Enter does not reach a disabled Undo
                                       EXPECT_FALSE(d.isEnded());
                                       d.clickControl(CUndoRestoreDlg::IDC_RESTORE);
                                   }),
              IDOK);
    EXPECT_EQ(undo.choice, CUndoRestoreDlg::RestorePicture);

    CSavePictureOptionsDlg save;
    // With the original gone, Save is disabled but Save As still works, so the edited picture can
    // be stored elsewhere.
    save.pictureGone = 1;
    EXPECT_EQ(run<CSavePictureOptionsDlg>(
                  save,
                  [](CSavePictureOptionsDlg& d) {
                      EXPECT_FALSE(d.control(CSavePictureOptionsDlg::IDC_SAVE)->isEnabled());
                      d.clickControl(CSavePictureOptionsDlg::IDC_SAVE_AS);
                  }),
              IDOK);
    EXPECT_EQ(save.choice, CSavePictureOptionsDlg::SaveAs);

    CViewOptionsDlg view;
    EXPECT_EQ(run<CViewOptionsDlg>(view, [&](CViewOptionsDlg& d) { d.clickControl(IDCANCEL); }),
              IDCANCEL);
    EXPECT_EQ(view.choice, 0);
}

TEST_F(OptionDialogs, DialogsWatchingAPictureCloseWhenItGoes) {
    const QString gone = writeFile(QStringLiteral("C:\\Card\\a.jpg"), "picture");
    const QString stays = writeFile(QStringLiteral("C:\\Pics\\b.jpg"), "picture");
    // Injected after both files are written: the folder then counts as missing, which makes a.jpg
    // look gone while b.jpg in the other folder remains.
    host::files::injectFailure(QStringLiteral("C:\\Card"), host::files::InjectedFailure::Missing);

    CCropOptionsDlg kept;
    kept.SetPicturePath(stays);
    run<CCropOptionsDlg>(kept, [&](CCropOptionsDlg& d) {
        // The broadcast is answered with true, yet the dialog stays open because the picture it
        // watches still exists.
        EXPECT_TRUE(d.OnVolumeBroadcast(removal()));
        EXPECT_FALSE(d.isEnded());
        d.clickControl(IDOK);
    });
    // Nothing was selected by the script, so OK hands back the preselected first side, index 0.
    EXPECT_EQ(kept.side, 0);

    CCropOptionsDlg closed;
    closed.SetPicturePath(gone);
    EXPECT_EQ(run<CCropOptionsDlg>(closed,
                                   [&](CCropOptionsDlg& d) {
                                       d.OnVolumeBroadcast(removal());
                                       EXPECT_TRUE(d.isEnded());
                                   }),
              IDCANCEL);
    // Closing through the broadcast acts like Cancel: IDCANCEL, and side remains -1.
    EXPECT_EQ(closed.side, -1);

    // The magnifier and the view options watch nothing and stay.
    CViewOptionsDlg view;
    view.SetPicturePath(gone);
    run<CViewOptionsDlg>(view, [&](CViewOptionsDlg& d) {
        EXPECT_TRUE(d.OnVolumeBroadcast(removal()));
        EXPECT_FALSE(d.isEnded());
        d.clickControl(CViewOptionsDlg::IDC_FULL_SCREEN);
    });
    EXPECT_EQ(view.choice, CViewOptionsDlg::FullScreenView);
}

TEST_F(OptionDialogs, MagnifierShowsTheSquareAtTwiceItsSize) {
    // Blue everywhere except a red block of 10 x 20 pixels at the left edge, in rows 390 to 409.
    // It fills the left half of the second case's square.
    QImage picture = filled(1000, 800, qRgb(0, 0, 255));
    for (int y = 390; y < 410; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = writePicture(QStringLiteral("C:\\Pics\\wide.png"), picture, "image/png");
    // The square is centred on the point and reaches 128 pixels each way where there is room:
    // (500, 400) gives a corner at (372, 272) and a side of 256. Near an edge it shrinks on all
    // sides: at x = 10 the reach is 10, giving a 20 x 20 square from (0, 390). On the edge itself
    // it is empty.
    const struct {
        QPoint point;
        QRect square;
    } cases[] = {
        {{500, 400}, {372, 272, 256, 256}},
        {{10, 400}, {0, 390, 20, 20}},
        {{0, 400}, {0, 400, 0, 0}},
    };
    for (const auto& c : cases) {
        CMagnifyPictureAreaDlg magnify;
        magnify.SetPicturePath(path);
        magnify.pictureWidth = 1000;
        magnify.pictureHeight = 800;
        magnify.x = c.point.x();
        magnify.y = c.point.y();
        run<CMagnifyPictureAreaDlg>(magnify, [&](CMagnifyPictureAreaDlg& d) {
            // The four fields change meaning on opening: they go in as the point and the picture's
            // size, and now hold the corner and size of the square.
            EXPECT_EQ(QRect(d.x, d.y, d.pictureWidth, d.pictureHeight), c.square);
            // Renders the dialog at once, so that its painting is done before magnified() is
            // examined.
            d.grab();
            EXPECT_EQ(d.magnified().size(), c.square.size() * 2);
            if (c.square.width() == 20) {
                // The 20 x 20 square is doubled to 40 x 40, so column 5 comes from picture column
                // 2 (red), column 35 from column 17 (blue), and row 20 from row 400.
                EXPECT_EQ(d.magnified().pixel(5, 20), qRgb(255, 0, 0));
                EXPECT_EQ(d.magnified().pixel(35, 20), qRgb(0, 0, 255));
            }
            escape(d);
        });
    }
}

// Adds a 1024 x 768 working picture and two helpers. fileMode() must be called before the dialog
// opens, because it fills in input fields; a test that skips it gets the viewer's behaviour.
// preview() reads the page from disk on each call, so it shows the dialog's latest choice.
class ResizeOptionsDialog : public OptionDialogs {
protected:
    void SetUp() override {
        OptionDialogs::SetUp();
        picture_ = writePicture(kWork + QStringLiteral("_ENHC_big.png"),
                                filled(1024, 768, qRgb(1, 2, 3)), "image/png");
    }
    void fileMode(CResizePictureOptionsDlg& d) {
        d.SetPicturePath(picture_);
        // The starting size equals the size of the picture written in SetUp(), which makes 100
        // percent the choice that changes nothing.
        d.height = d.pictureHeight = 768;
        d.width = d.pictureWidth = 1024;
        d.fileMode = 1;
    }
    QString preview() const {
        return QString::fromUtf8(readFile(kWork + QStringLiteral("help.htm")));
    }
    QString picture_;
};

TEST_F(ResizeOptionsDialog, FileModeWillNotResizeToTheSameSize) {
    CResizePictureOptionsDlg resize;
    fileMode(resize);
    const int result = run<CResizePictureOptionsDlg>(resize, [&](CResizePictureOptionsDlg& d) {
        EXPECT_TRUE(d.control(CResizePictureOptionsDlg::IDC_RESTORE_SIZE)->isHidden());
        // At 100 percent the result would be the size the picture already has, so Resize stays off
        // until another percentage is chosen.
        EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
        ASSERT_EQ(d.percentList()->count(), 300);
        EXPECT_EQ(d.percentList()->currentText(), QStringLiteral("100%"));
        EXPECT_TRUE(preview().contains(QStringLiteral("100 Percent (1024 X 768)")));
        enter(d); // Enter does nothing at 100 percent
        EXPECT_FALSE(d.isEnded());
        d.percentList()->setCurrentIndex(0);
        // Setting the index in code does not emit activated(), which QComboBox reserves for a
        // user's choice, so the test emits it to make the dialog react.
        d.percentList()->activated(0);
        EXPECT_TRUE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
        // Fractions are cut off, not rounded: 1 percent of 1024 x 768 is 10.24 x 7.68 and becomes
        // 10 x 7.
        EXPECT_TRUE(preview().contains(QStringLiteral("1 Percent (10 X 7)")));
        // The list runs from 1 percent upwards, so the index is one less than the percentage: 49
        // stands for 50 percent, which gives 512 x 384.
        d.percentList()->setCurrentIndex(49);
        d.percentList()->activated(49);
        d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(QSize(resize.width, resize.height), QSize(512, 384));
    EXPECT_EQ(resize.percent, 50);
}

TEST_F(ResizeOptionsDialog, CustomSizesStayWithinTheirLimits) {
    CResizePictureOptionsDlg resize;
    fileMode(resize);
    expectMessage(QStringLiteral("Max Size: 10000 x 10000."));
    expectMessage(QStringLiteral("Min Size: 1 x 1."));
    const int result = run<CResizePictureOptionsDlg>(resize, [&](CResizePictureOptionsDlg& d) {
        d.clickControl(CResizePictureOptionsDlg::IDC_CUSTOM_SIZE);
        EXPECT_FALSE(d.percentList()->isEnabled());
        EXPECT_TRUE(d.widthEdit()->isEnabled());
        // Unlike the percent list, a custom size enables Resize at once, before either side has
        // been edited.
        EXPECT_TRUE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
        type(d.widthEdit(), QStringLiteral("20000"));
        EXPECT_EQ(d.widthEdit()->text(), QStringLiteral("10000"));
        type(d.heightEdit(), QStringLiteral("0"));
        EXPECT_EQ(d.heightEdit()->text(), QStringLiteral("1"));
        type(d.heightEdit(), QStringLiteral("300"));
        // The preview follows the typing without a click, and it already holds the corrected width
        // of 10000.
        EXPECT_TRUE(preview().contains(QStringLiteral("Size To: <font color=\"red\">10000 x 300")));
        d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
    });
    EXPECT_EQ(result, IDOK);
    // The sides are independent: limiting the width does not touch the height, and the picture's
    // proportions are not kept.
    EXPECT_EQ(QSize(resize.width, resize.height), QSize(10000, 300));
    EXPECT_EQ(resize.customSize, 1);

    // Close after any change hands back the viewer's defaults.
    CResizePictureOptionsDlg closed;
    fileMode(closed);
    EXPECT_EQ(run<CResizePictureOptionsDlg>(closed,
                                            [](CResizePictureOptionsDlg& d) {
                                                d.clickControl(
                                                    CResizePictureOptionsDlg::IDC_CUSTOM_SIZE);
                                                d.clickControl(CResizePictureOptionsDlg::IDC_CLOSE);
                                            }),
              IDCANCEL);
    EXPECT_EQ(closed.percent, 100);
    EXPECT_EQ(closed.customSize, 0);
}

// The custom size box hands the sides over however it is ticked; a dialog
// opened on a custom size keeps the size it was given.
TEST_F(ResizeOptionsDialog, TheCustomSizeBoxFollowsAToggleWithoutAClick) {
    CResizePictureOptionsDlg resize;
    fileMode(resize);
    run<CResizePictureOptionsDlg>(resize, [&](CResizePictureOptionsDlg& d) {
        auto* box = d.control<QCheckBox>(CResizePictureOptionsDlg::IDC_CUSTOM_SIZE);
        // Toggles the box without a mouse click, so the enabling must hang on the box's state and
        // not on its click handler. The second toggle has to reverse it completely.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_FALSE(d.percentList()->isEnabled());
        EXPECT_TRUE(d.widthEdit()->isEnabled());
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(d.percentList()->isEnabled());
        EXPECT_FALSE(d.widthEdit()->isEnabled());
        d.clickControl(CResizePictureOptionsDlg::IDC_CLOSE);
    });
    CResizePictureOptionsDlg custom;
    // No picture and no file mode here: the given 300 x 200 must appear in the edits and come back
    // unchanged when Resize is pressed.
    custom.customSize = 1;
    custom.width = 300;
    custom.height = 200;
    run<CResizePictureOptionsDlg>(custom, [](CResizePictureOptionsDlg& d) {
        EXPECT_TRUE(d.control<QCheckBox>(CResizePictureOptionsDlg::IDC_CUSTOM_SIZE)->isChecked());
        EXPECT_EQ(d.widthEdit()->text(), QStringLiteral("300"));
        EXPECT_EQ(d.heightEdit()->text(), QStringLiteral("200"));
        d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
    });
    EXPECT_EQ(QSize(custom.width, custom.height), QSize(300, 200));
}

TEST_F(ResizeOptionsDialog, ViewerModeOffersTheScreenSizeAndRestore) {
    CResizePictureOptionsDlg resize;
    resize.SetPicturePath(picture_);
    // fileMode() is not called, so Restore is offered and the preview names the percentage without
    // a pixel size.
    resize.percent = 150;
    const int result = run<CResizePictureOptionsDlg>(resize, [&](CResizePictureOptionsDlg& d) {
        EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESTORE_SIZE)->isHidden());
        EXPECT_EQ(d.percentList()->currentText(), QStringLiteral("150%"));
        EXPECT_TRUE(preview().contains(QStringLiteral("150 Percent</b>")));
        d.percentList()->setCurrentIndex(99);
        d.percentList()->activated(99);
        // In viewer mode 100 percent is a real choice, shown as the screen size, so Resize is
        // enabled here although file mode disables it.
        EXPECT_TRUE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
        EXPECT_TRUE(preview().contains(QStringLiteral("Screen Size")));
        d.clickControl(CResizePictureOptionsDlg::IDC_RESTORE_SIZE);
    });
    EXPECT_EQ(result, IDOK);
    // Restore ends with IDOK and hands back 100 percent without a custom size, whatever was passed
    // in; this dialog was opened at 150.
    EXPECT_EQ(resize.percent, 100);
    EXPECT_EQ(resize.customSize, 0);

    // An unreadable picture leaves Resize to a later choice.
    CResizePictureOptionsDlg unreadable;
    unreadable.SetPicturePath(writeFile(QStringLiteral("C:\\Pics\\bad.jpg"), "no picture"));
    run<CResizePictureOptionsDlg>(unreadable, [](CResizePictureOptionsDlg& d) {
        // With no size to work from, both buttons start disabled. Choosing 50 percent then enables
        // Resize, and the result below is 1 x 1 and not an empty size.
        EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESTORE_SIZE)->isEnabled());
        EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
        d.percentList()->setCurrentIndex(49);
        d.percentList()->activated(49);
        d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
    });
    EXPECT_EQ(QSize(unreadable.width, unreadable.height), QSize(1, 1));
}

} // namespace
