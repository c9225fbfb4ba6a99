/*
 * Runs whole Edit Picture sessions: a test writes a picture, queues what the modal windows are to
 * do, and lets RunEditSession open the editor on a working copy. The action given to the editor
 * then types, clicks and reads the working copy back, so a pixel's colour shows which picture a
 * change started from. Answers to messages, pickers and child windows have to be queued before the
 * click or key that brings them up. Afterwards the session's result tells what was saved and
 * where, the original is compared with its earlier bytes, and leftovers() shows whether working
 * files remain.
 */
#include "CEditPictureDlg.h"
#include "CExtendedPictureInfoDlg.h"
#include "CPanoramaDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "EditSession.h"
#include "EditorFixture.h"
#include "GfxFixtures.h"
#include "options/CCropOptionsDlg.h"
#include "options/CFilterStrengthDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "ui/UpDownControl.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Box = CEditPictureDlg::ValueBox;

namespace {

// The three blanks at the end belong to the text and are compared too.
const QString kSaveQuestion = QStringLiteral("Do you want to save your changes?   ");

// The Edit Picture window in its session: the copies, the window, the copy back.
class EditPicture : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // An even grey of 100 makes each result a simple sum, such as 100 + 5 = 105, and PNG keeps
        // colours exactly. The uneven size of 6 by 4 tells width from height when cropping.
        grey_ = writePicture(QStringLiteral("C:\\Pics\\grey.png"),
                             filled(6, 4, qRgb(100, 100, 100)), "image/png");
    }

    // The action runs inside RunEditSession, while the editor is open, and edit returns after the
    // session is over. What the action captures by reference therefore has to live only as long as
    // this call.
    EditSessionResult edit(const QString& picture, std::function<void(CEditPictureDlg&)> action) {
        ModalScript::expect<CEditPictureDlg>(std::move(action));
        return RunEditSession(picture, QStringLiteral("XP"));
    }
    // Reads the file on disk and not the window, so it shows that a change was really written. The
    // picture must be at least 3 by 3.
    static QRgb shownColour(CEditPictureDlg& editor) {
        return pixelsOf(editor.paths().workingCopy).pixel(2, 2);
    }
    static void spin(CEditPictureDlg& editor, Box box, int direction) {
        editor.valueSpin(box)->step(direction);
    }
    // The editor's Undo button opens a window with its own Undo, Restore and Close buttons, so the
    // button to press there is queued first.
    void pressUndo(CEditPictureDlg& editor, int button) {
        ModalScript::expect<CUndoRestoreDlg>(
            [button](CUndoRestoreDlg& d) { d.clickControl(button); });
        editor.clickControl(CEditPictureDlg::IDC_UNDO);
    }

    QString grey_;
};

TEST_F(EditPicture, OpensOnTheWorkingCopyFittedIntoItsBox) {
    const QString jpeg = writePicture(QStringLiteral("C:\\Pics\\beach.jpg"),
                                      filled(1600, 1200, qRgb(0, 90, 200)), "image/jpeg");
    const EditSessionResult session = edit(jpeg, [&](CEditPictureDlg& e) {
        EXPECT_TRUE(e.isReady());
        EXPECT_TRUE(e.windowTitle().startsWith(
            QStringLiteral("Picture: beach.jpg    Resolution: 1600 X 1200    Size: ")));
        EXPECT_TRUE(e.control(CEditPictureDlg::IDC_ROTATE)->isEnabled());
        // Painting the window into a picture makes sure that the placement read next belongs to a
        // finished drawing.
        e.grab();
        const DisplayPlacement& shown = e.displayPlacement();
        // 1600 x 1200 is divided by 2.5 to give 640 x 480, which keeps its proportions.
        EXPECT_EQ(QRect(shown.x, shown.y, shown.width, shown.height), QRect(230, 126, 640, 480));
        EXPECT_EQ(e.shownPicture().size(), QSize(640, 480));
        // JPEG does not keep colours exactly, hence the margin of 3.
        EXPECT_NEAR(QColor(e.shownPicture().pixel(320, 240)).blue(), 200, 3);
        for (Box box : {Box::Brightness, Box::Contrast, Box::Red, Box::Green, Box::Blue})
            EXPECT_EQ(e.valueEdit(box)->text(), QStringLiteral("0"));
        escape(e); // nothing changed: no question
    });
    EXPECT_TRUE(session.opened);
    EXPECT_EQ(session.result, IDCANCEL);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    edit(grey_, [](CEditPictureDlg& e) {
        EXPECT_FALSE(e.control(CEditPictureDlg::IDC_ROTATE)->isEnabled()) << "a .png";
        EXPECT_TRUE(e.control(CEditPictureDlg::IDC_CROP)->isEnabled());
        escape(e);
    });
}

TEST_F(EditPicture, F5ShowsTheWorkingCopysInformationWatchingTheOriginal) {
    // Stays false if F5 opens nothing; the checks inside the expectation would then not run at
    // all.
    bool shown = false;
    edit(grey_, [&](CEditPictureDlg& e) {
        ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
            shown = true;
            EXPECT_TRUE(info.rows().empty()) << "a .png has no EXIF block";
            info.EndDialog(IDCANCEL);
        });
        QTest::keyClick(&e, Qt::Key_F5);
        escape(e);
    });
    EXPECT_TRUE(shown);
}

TEST_F(EditPicture, AnUnreadableWorkingCopyLeavesOnlyWhatNeedsNoPicture) {
    // The name says .jpg, so Rotate is off below because the content cannot be read, not because
    // of the ending.
    const QString broken = writeFile(QStringLiteral("C:\\Pics\\broken.jpg"), "not a picture");
    edit(broken, [](CEditPictureDlg& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit Picture"));
        for (int id : {CEditPictureDlg::IDC_CROP, CEditPictureDlg::IDC_ROTATE,
                       CEditPictureDlg::IDC_RESIZE, CEditPictureDlg::IDC_BLACK_AND_WHITE,
                       CEditPictureDlg::IDC_ADD_TEXT, CEditPictureDlg::IDC_SAVE,
                       CEditPictureDlg::IDC_PRINT, CEditPictureDlg::IDC_VIEW_OPTIONS})
            EXPECT_FALSE(e.control(id)->isEnabled()) << id;
        for (int id :
             {CEditPictureDlg::IDC_UNDO, CEditPictureDlg::IDC_OPEN, CEditPictureDlg::IDC_SHARPEN})
            EXPECT_TRUE(e.control(id)->isEnabled()) << id;
        escape(e);
    });
}

TEST_F(EditPicture, AValueBoxAppliesItsValueOnceToThePictureBeforeItsFirstChange) {
    edit(grey_, [&](CEditPictureDlg& e) {
        // "1", "10", "100": each applied to the grey picture, so contrast 100
        // gives trunc(((100 / 255 - 0.5) x 4 + 0.5) x 255) = 17 once.
        type(e.valueEdit(Box::Contrast), QStringLiteral("100"));
        EXPECT_EQ(e.value(Box::Contrast), 100);
        EXPECT_EQ(shownColour(e), qRgb(17, 17, 17));
        // Two steps of brightness after it: 2 in all, from the contrasted picture.
        spin(e, Box::Brightness, +1);
        spin(e, Box::Brightness, +1);
        EXPECT_EQ(e.valueEdit(Box::Brightness)->text(), QStringLiteral("2"));
        // 17 + 2 = 19. Had the second step been added to the result of the first, it would be 17 +
        // 1 + 2 = 20.
        EXPECT_EQ(shownColour(e), qRgb(19, 19, 19));
        // The three colour offsets are one change.
        type(e.valueEdit(Box::Red), QStringLiteral("30"));
        ModalScript::answerMessage(IDOK); // "-" alone is no integer yet
        type(e.valueEdit(Box::Blue), QStringLiteral("-9"));
        // From 19, red gains 30 and blue loses 9. Red keeps its 49 after blue is typed, because
        // the three offsets are applied together to the picture before the first of them.
        EXPECT_EQ(shownColour(e), qRgb(49, 19, 10));
        EXPECT_TRUE(e.isModified());
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EditPicture, UndoTakesTheLastChangeBackAndItsBoxWithIt) {
    edit(grey_, [&](CEditPictureDlg& e) {
        // Undo is pressed before anything has changed, to see that the window opens but offers
        // nothing.
        ModalScript::expect<CUndoRestoreDlg>([](CUndoRestoreDlg& d) {
            EXPECT_FALSE(d.control(CUndoRestoreDlg::IDC_UNDO)->isEnabled()) << "nothing to undo";
            d.clickControl(CUndoRestoreDlg::IDC_CLOSE);
        });
        e.clickControl(CEditPictureDlg::IDC_UNDO);

        spin(e, Box::Brightness, +1);
        EXPECT_EQ(shownColour(e), qRgb(101, 101, 101));
        pressUndo(e, CUndoRestoreDlg::IDC_UNDO);
        EXPECT_EQ(shownColour(e), qRgb(100, 100, 100));
        EXPECT_EQ(e.valueEdit(Box::Brightness)->text(), QStringLiteral("0"));
        EXPECT_FALSE(e.isUndoAvailable());
        // Putting 0 back into the box applied nothing, and nothing is unsaved.
        EXPECT_FALSE(e.isModified());
        escape(e);
    });
    // Escape closed the editor without the question about saving.
    EXPECT_TRUE(ModalScript::messages().empty());
}

TEST_F(EditPicture, UndoLeavesEarlierChangesUnsaved) {
    edit(grey_, [&](CEditPictureDlg& e) {
        type(e.valueEdit(Box::Brightness), QStringLiteral("5"));
        ModalScript::expect<CFilterStrengthDlg>(
            [](CFilterStrengthDlg& d) { d.clickControl(IDOK); });
        e.clickControl(CEditPictureDlg::IDC_SMOOTH);
        pressUndo(e, CUndoRestoreDlg::IDC_UNDO);
        // 100 + 5 = 105: the undo went back over the smoothing alone and not to the original 100.
        EXPECT_EQ(shownColour(e), qRgb(105, 105, 105));
        // The brightness is still in the working copy and nowhere else, so Escape has to ask.
        EXPECT_TRUE(e.isModified());
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
    // Stops here if no message was shown, since the next line reads the first one.
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].text, kSaveQuestion);
}

TEST_F(EditPicture, AFailedUndoLeavesTheWorkingCopyWhole) {
    edit(grey_, [&](CEditPictureDlg& e) {
        type(e.valueEdit(Box::Brightness), QStringLiteral("5"));
        const QByteArray changed = readFile(e.paths().workingCopy);
        // Makes writing to the working copy fail as on a full disk, just for the undo.
        host::files::injectFailure(e.paths().workingCopy, host::files::InjectedFailure::Full);
        expectMessage(QStringLiteral("Unable to restore temporary picture."));
        pressUndo(e, CUndoRestoreDlg::IDC_UNDO);
        // Injected failures last until they are cleared, so this comes before the file is read
        // back and the session ends.
        host::files::clearInjectedFailures();
        // Copied over, never removed first: the change is still there to save.
        EXPECT_EQ(readFile(e.paths().workingCopy), changed);
        EXPECT_TRUE(e.control(CEditPictureDlg::IDC_SAVE)->isEnabled());
        // The failed attempt did not use up the undo step, so it can be tried again.
        EXPECT_TRUE(e.isUndoAvailable());
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
}

TEST_F(EditPicture, RestoreReturnsToTheOriginalWithEveryBoxAtZero) {
    edit(grey_, [&](CEditPictureDlg& e) {
        type(e.valueEdit(Box::Contrast), QStringLiteral("40"));
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        type(e.valueEdit(Box::Green), QStringLiteral("7"));
        pressUndo(e, CUndoRestoreDlg::IDC_RESTORE);
        // Compared byte for byte: the working copy is the original file again, not a newly encoded
        // picture that happens to look the same.
        EXPECT_EQ(readFile(e.paths().workingCopy), readFile(grey_));
        for (Box box : {Box::Brightness, Box::Contrast, Box::Red, Box::Green, Box::Blue}) {
            EXPECT_EQ(e.valueEdit(box)->text(), QStringLiteral("0"));
            // The arrows keep a position of their own beside the text. Both must return to 0, or
            // the next step would count on from the old value.
            EXPECT_EQ(e.valueSpin(box)->GetPos(), 0);
        }
        EXPECT_FALSE(e.isModified());
        escape(e); // no question
    });
    EXPECT_TRUE(ModalScript::messages().empty());
}

TEST_F(EditPicture, OutOfRangeValuesChangeNothing) {
    // These two answers are for the messages about "x" and about 300. The text with the brightness
    // range comes up in a window of its own and is not among the messages counted at the end.
    ModalScript::answerMessage(IDOK);
    ModalScript::answerMessage(IDOK);
    expectMessage(QStringLiteral("Brightness range: -255 to 255."));
    edit(grey_, [&](CEditPictureDlg& e) {
        // Text that is no number changes nothing.
        const QByteArray before = readFile(e.paths().workingCopy);
        type(e.valueEdit(Box::Contrast), QStringLiteral("x"));
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        EXPECT_FALSE(e.isModified());
        // Puts a number back, so that the contrast box no longer holds the bad text when the next
        // box is used.
        e.valueEdit(Box::Contrast)->setText(QStringLiteral("0"));
        type(e.valueEdit(Box::Brightness), QStringLiteral("300"));
        // "3" and "30" were applied, each to the picture as it was before.
        EXPECT_EQ(shownColour(e), qRgb(130, 130, 130));
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
    const auto& shown = ModalScript::messages();
    // Two refusals and the question about saving, which comes because the 30 was applied.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please enter an integer."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Please enter an integer between -255 and 255."));
    EXPECT_EQ(shown[2].text, kSaveQuestion);
}

TEST_F(EditPicture, ButtonsFilterAndGreyThePicture) {
    // One red pixel in the middle of black, so that the smoothing around it can be worked out by
    // hand.
    QImage spot = filled(5, 5, qRgb(0, 0, 0));
    spot.setPixel(2, 2, qRgb(255, 0, 0));
    const QString picture = writePicture(QStringLiteral("C:\\Pics\\spot.bmp"), spot, "image/bmp");
    edit(picture, [&](CEditPictureDlg& e) {
        ModalScript::expect<CFilterStrengthDlg>([](CFilterStrengthDlg& d) {
            EXPECT_EQ(d.strengthList()->currentText(), QStringLiteral("5"));
            d.strengthList()->setCurrentIndex(0); // strength 1: a ninth of each window
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_SMOOTH);
        QImage now = pixelsOf(e.paths().workingCopy);
        // The 3 x 3 window around (1, 1) holds the red pixel and eight black ones: 255 / 9 = 28.3,
        // cut to 28.
        EXPECT_EQ(now.pixel(1, 1), qRgb(28, 0, 0));
        EXPECT_EQ(now.pixel(0, 0), qRgb(0, 0, 0)) << "the edge keeps its value";
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        now = pixelsOf(e.paths().workingCopy);
        // Red counts for about 0.3 of a grey value, so 28 gives 8.4 and then 8. A plain average of
        // the three colours would give 9.
        EXPECT_EQ(now.pixel(1, 1), qRgb(8, 8, 8));
        // Escape in Filter Strength changes nothing.
        ModalScript::expect<CFilterStrengthDlg>([](CFilterStrengthDlg& d) { escape(d); });
        // Taken after smoothing and greying, so that it is compared with the state just before the
        // cancelled Sharpen.
        const QByteArray before = readFile(e.paths().workingCopy);
        e.clickControl(CEditPictureDlg::IDC_SHARPEN);
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
}

TEST_F(EditPicture, CropRefusesTooMuchAndTheCaptionFollowsTheResult) {
    edit(grey_, [&](CEditPictureDlg& e) {
        expectMessage(QStringLiteral("Your adjustment is larger than picture's height."));
        ModalScript::expect<CCropOptionsDlg>([](CCropOptionsDlg& d) {
            // The picture is 4 pixels high, so this would leave nothing of it; an adjustment equal
            // to the height is refused as well.
            type(d.pixelsEdit(), QStringLiteral("4"));
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_CROP);
        EXPECT_EQ(e.pictureSize(), QSize(6, 4));
        ModalScript::expect<CCropOptionsDlg>([](CCropOptionsDlg& d) {
            type(d.pixelsEdit(), QStringLiteral("2"));
            // Taken from the right, the 2 pixels come off the width: 6 x 4 becomes 4 x 4, and the
            // caption has to follow.
            d.sideList()->setCurrentIndex(CropRight);
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_CROP);
        EXPECT_EQ(e.pictureSize(), QSize(4, 4));
        EXPECT_TRUE(e.windowTitle().contains(QStringLiteral("Resolution: 4 X 4")));
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
}

TEST_F(EditPicture, ResizeAndRotateChangeTheSize) {
    const QString jpeg = writePicture(QStringLiteral("C:\\Pics\\wide.jpg"),
                                      gfxfixtures::photoLike(1600, 1200), "image/jpeg");
    edit(jpeg, [&](CEditPictureDlg& e) {
        ModalScript::expect<CRotatePictureOptionsDlg>([](CRotatePictureOptionsDlg& d) {
            // The first choice is a quarter turn, which swaps width and height.
            d.choiceList()->setCurrentIndex(0);
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_ROTATE);
        EXPECT_EQ(e.pictureSize(), QSize(1200, 1600));
        EXPECT_TRUE(e.windowTitle().contains(QStringLiteral("Resolution: 1200 X 1600")));
        ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
            EXPECT_EQ(d.percentList()->currentText(), QStringLiteral("100%"));
            // At 100% there is nothing to resize, so the button waits for another choice.
            EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESIZE)->isEnabled());
            // Row 24 is a quarter of the size, as the result shows: 1200 x 1600 becomes 300 x 400.
            d.percentList()->setCurrentIndex(24);
            // QComboBox sends activated when the user chooses, not when code sets the index, so
            // the signal is sent by hand for the window to take notice.
            d.percentList()->activated(24);
            d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
        });
        e.clickControl(CEditPictureDlg::IDC_RESIZE);
        EXPECT_EQ(e.pictureSize(), QSize(300, 400));
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
}

TEST_F(EditPicture, AFailedCommitLeavesThePictureAndTheCaption) {
    edit(grey_, [&](CEditPictureDlg& e) {
        const QString caption = e.windowTitle();
        const QByteArray before = readFile(e.paths().workingCopy);
        // The working copy cannot be written from here on, so the brightness typed next is worked
        // out but not stored.
        host::files::injectFailure(e.paths().workingCopy, host::files::InjectedFailure::Full);
        expectMessage(QStringLiteral("Unable to save your adjustment."));
        type(e.valueEdit(Box::Brightness), QStringLiteral("9"));
        host::files::clearInjectedFailures();
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        EXPECT_EQ(e.windowTitle(), caption);
        // A change that could not be stored counts as no change: there is nothing to save and
        // nothing to undo, and Escape needs no queued answer.
        EXPECT_FALSE(e.isModified());
        EXPECT_FALSE(e.isUndoAvailable());
        escape(e);
    });
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditPicture, CancelAfterChangesAsksAndACancelledSaveAsReturnsToTheEditor) {
    const QByteArray original = readFile(grey_);
    const EditSessionResult session = edit(grey_, [&](CEditPictureDlg& e) {
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ModalScript::answerMessage(IDYES);
        // The user agrees to save and then cancels the picker. Closing now would lose the changes,
        // so the editor has to stay open.
        ModalScript::answerPicker({});
        escape(e);
        EXPECT_FALSE(e.isEnded()) << "the changes were to be saved";
        // The second Escape asks again, and this time the changes are given up.
        ModalScript::answerMessage(IDNO);
        escape(e);
        EXPECT_TRUE(e.isEnded());
    });
    EXPECT_EQ(session.result, IDCANCEL);
    ASSERT_EQ(ModalScript::pickers().size(), 1u);
    EXPECT_EQ(ModalScript::pickers()[0].title, QStringLiteral("Save Picture"));
    // The picker starts in the folder of the original, not in the one that holds the working copy.
    EXPECT_EQ(ModalScript::pickers()[0].initialFolder, QStringLiteral("C:\\Pics\\"));
    // The greying went into the working copy alone, so giving it up leaves the original as it was.
    EXPECT_EQ(readFile(grey_), original);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EditPicture, SaveAsOntoTheEditorsOwnFilesIsRefused) {
    const QByteArray original = readFile(grey_);
    const EditSessionResult session = edit(grey_, [&](CEditPictureDlg& e) {
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        // The undo copy is given in upper case to show that the comparison ignores case, as
        // Windows file names do. Writing to one of these three files would overwrite what the
        // editor is still working with.
        for (const QString& own :
             {e.paths().workingCopy, e.paths().undoCopy.toUpper(), e.paths().temp}) {
            expectMessage(QStringLiteral("This filename is used by the editor while it "
                                         "works.<p>Please choose another filename."));
            ModalScript::expect<CSavePictureOptionsDlg>([](CSavePictureOptionsDlg& d) {
                d.clickControl(CSavePictureOptionsDlg::IDC_SAVE_AS);
            });
            ModalScript::answerPicker({own});
            ModalScript::answerMessage(IDYES); // replace what is there
            e.clickControl(CEditPictureDlg::IDC_SAVE);
            // A refusal leads back to the editor with the changes intact, which also lets the loop
            // try the next name.
            EXPECT_FALSE(e.isEnded()) << own.toStdString();
        }
        ModalScript::expect<CSavePictureOptionsDlg>(
            [](CSavePictureOptionsDlg& d) { d.clickControl(CSavePictureOptionsDlg::IDC_SAVE_AS); });
        // A name outside the editor's own files is accepted, and saving under it ends the session
        // with IDOK without a further question.
        ModalScript::answerPicker({QStringLiteral("C:\\Pics\\grey copy.png")});
        e.clickControl(CEditPictureDlg::IDC_SAVE);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_TRUE(session.saved);
    EXPECT_EQ(session.saveAsPath, QStringLiteral("C:\\Pics\\grey copy.png"));
    EXPECT_EQ(readFile(grey_), original);
    // Greying an even grey leaves it at 100, so the saved file holds the same colour as the
    // original.
    EXPECT_EQ(pixelsOf(session.saveAsPath).pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EditPicture, OpenWithUnsavedChangesAsksBeforeTheOtherPicture) {
    const QString other = writePicture(QStringLiteral("C:\\Pics\\other.png"),
                                       filled(3, 3, qRgb(1, 2, 3)), "image/png");
    const EditSessionResult session = edit(grey_, [&](CEditPictureDlg& e) {
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ModalScript::answerPicker({other});
        // No gives up the greying, so the session can end and move on to the picture chosen.
        ModalScript::answerMessage(IDNO);
        e.clickControl(CEditPictureDlg::IDC_OPEN);
    });
    EXPECT_EQ(session.result, IDCANCEL);
    // The editor does not load the other picture into this session. It ends with IDCANCEL and
    // hands the path to its caller.
    EXPECT_EQ(session.nextPicturePath, other);
    EXPECT_EQ(ModalScript::messages().back().text, kSaveQuestion);
    EXPECT_EQ(ModalScript::pickers()[0].title, QStringLiteral("Select Picture"));
    // The picture's folder is remembered for the next picker.
    EXPECT_TRUE(readFile(kWork + QStringLiteral("folder.ini")).contains("PFolder:C:\\Pics\\"));
}

TEST_F(EditPicture, ARemovedOriginalOffersANewNameAndEndsUnsavedWhenDeclined) {
    const QString card = writePicture(QStringLiteral("C:\\Card\\photo.png"),
                                      filled(4, 4, qRgb(9, 9, 9)), "image/png");
    const QByteArray original = readFile(card);
    // Bit 4 names E:, although the picture lies on C:. The editor judges by whether the original
    // can still be opened, so the letter does not have to match.
    const host::ui::VolumeBroadcast removal{host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4};
    const EditSessionResult declined = edit(card, [&](CEditPictureDlg& e) {
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        // Another drive went: the original is still there.
        EXPECT_TRUE(e.OnVolumeBroadcast(removal));
        EXPECT_FALSE(e.isEnded());
        // Makes the folder appear to be gone without deleting anything, so the file can be
        // compared with its earlier bytes afterwards.
        host::files::injectFailure(QStringLiteral("C:\\Card"),
                                   host::files::InjectedFailure::Missing);
        expectMessage(QStringLiteral(
            "photo.png is no longer available.<p>Save your changes now under a new filename."));
        // Cancelling the picker declines the new name. Here the editor does not stay open as it
        // does after a cancelled save, because the original cannot be reached any more.
        ModalScript::answerPicker({});
        e.OnVolumeBroadcast(removal);
        EXPECT_TRUE(e.isEnded());
    });
    EXPECT_EQ(declined.result, IDCANCEL);
    EXPECT_TRUE(declined.originalGone);
    EXPECT_FALSE(declined.saved);
    // Has to come before the original is read, which would fail while the folder counts as
    // missing.
    host::files::clearInjectedFailures();
    EXPECT_EQ(readFile(card), original);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    const EditSessionResult renamed = edit(card, [&](CEditPictureDlg& e) {
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        host::files::injectFailure(QStringLiteral("C:\\Card"),
                                   host::files::InjectedFailure::Missing);
        // Lets the message about the missing picture pass without checking it, since its text was
        // checked in the first half.
        ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        ModalScript::answerPicker({QStringLiteral("C:\\Pics\\saved.png")});
        e.OnVolumeBroadcast(removal);
        // By now the message and the picker have been dealt with inside the call above, and the
        // changes are stored under the new name.
        EXPECT_FALSE(e.control(CEditPictureDlg::IDC_UNDO)->isEnabled());
    });
    host::files::clearInjectedFailures();
    EXPECT_EQ(renamed.result, IDOK);
    // Still reported although the save succeeded, so the caller learns both that the picture was
    // saved and that its original is gone.
    EXPECT_TRUE(renamed.originalGone);
    EXPECT_TRUE(renamed.saved);
    EXPECT_EQ(pixelsOf(QStringLiteral("C:\\Pics\\saved.png")).pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(readFile(card), original);
}

TEST_F(EditPicture, ResizeOptionsCloseWhenTheOriginalsDriveGoes) {
    const QString card = writePicture(QStringLiteral("C:\\Card\\photo.png"),
                                      filled(40, 20, qRgb(9, 9, 9)), "image/png");
    const host::ui::VolumeBroadcast removal{host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4};
    edit(card, [&](CEditPictureDlg& e) {
        const QByteArray before = readFile(e.paths().workingCopy);
        ModalScript::expect<CResizePictureOptionsDlg>([&](CResizePictureOptionsDlg& d) {
            // Row 49 is half the size, counting rows as percent from 1. A real choice is made so
            // that a resize would be ready to run if the window closed the wrong way.
            d.percentList()->setCurrentIndex(49);
            d.percentList()->activated(49);
            // The working copy stays in the work folder; the original is what goes.
            host::files::injectFailure(QStringLiteral("C:\\Card"),
                                       host::files::InjectedFailure::Missing);
            // Sent to the options window itself, which is the one open on top of the editor at
            // this moment.
            d.OnVolumeBroadcast(removal);
            EXPECT_TRUE(d.isEnded());
        });
        e.clickControl(CEditPictureDlg::IDC_RESIZE);
        // The editor carries on after its child window has closed, so the folder has to be
        // reachable again before it ends.
        host::files::clearInjectedFailures();
        // Closing by a removal counts as a cancel, so the chosen size was not applied.
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        EXPECT_FALSE(e.isModified());
        escape(e);
    });
}

TEST_F(EditPicture, TheCaptionAndThePanoramaListShowNamesAsTheUserKnowsThem) {
    // A Linux name with a colon: the program holds its stand-in.
    const QString name = QStringLiteral("10") + QChar(0xF03A) + QStringLiteral("30 sea.png");
    const QString picture =
        writePicture(QStringLiteral("C:\\Pics\\") + name, filled(6, 4, qRgb(1, 2, 3)), "image/png");
    edit(picture, [&](CEditPictureDlg& e) {
        EXPECT_TRUE(e.windowTitle().startsWith(QStringLiteral("Picture: 10:30 sea.png    ")))
            << e.windowTitle().toStdString();
        escape(e);
    });
    CPanoramaDlg panorama;
    panorama.SetPicturePath(picture);
    panorama.SetWorkingCopyPath(picture);
    ModalScript::expect<CPanoramaDlg>([](CPanoramaDlg& d) {
        const QModelIndex row = d.list()->model()->index(0, 0);
        const auto* shown = dynamic_cast<QStyledItemDelegate*>(d.list()->itemDelegate());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->displayText(row.data(), QLocale()),
                  QStringLiteral("C:\\Pics\\10:30 sea.png"));
        EXPECT_TRUE(row.data().toString().contains(QChar(0xF03A))) << "the path the list keeps";
    });
    // Runs the expectation queued above; without this call none of its checks would take place.
    panorama.DoModal();
}

} // namespace
