// Print Options, Print All Pictures and the Print and Upload choosers as
// their callers run them: what they show, what they hand back, and how a
// drive's removal ends them.

#include "CPrintAllPicturesDlg.h"
#include "CPrintOptionsDlg.h"
#include "CPrintPicturesDlg.h"
#include "CUploadOptionsDlg.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

// Drive masks use bit 0 for A, so E is bit 4, or 0x10.
constexpr quint32 kDriveE = 1u << ('E' - 'A');

// Delivers the notice that a volume has gone, as the dialogs would get it from the system. It
// changes no files, so a test that needs a missing file has to arrange that itself.
void removeDrive(quint32 mask) {
    host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                            mask);
}

// Calling the slot by name works whatever its access level in the dialog class.
void escape(host::ui::Dialog& dialog) {
    QMetaObject::invokeMethod(&dialog, "reject");
}

// Setting the index from code does not emit activated, which Qt keeps for a choice by the user, so
// it is emitted by hand. The index is set first so that a handler reading the list sees the new
// entry.
void choose(QComboBox* list, int entry) {
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

class PrintDialogsTest : public MachineTest {
protected:
    // Print Options as the one-picture print opens it for a 3000 x 2000
    // picture on an 8.0 x 10.5 inch page of a 300 dpi printer.
    static void prepare(CPrintOptionsDlg& options) {
        // The picture's sides are 3 to 2, so at the full page width of 8.0 its height is 8.0 /
        // 1.5, about 5.33. Current and fitted size start out equal, which is the 100% state.
        options.height = options.fittedHeight = 8.0 / 1.5;
        options.width = options.fittedWidth = 8.0;
        options.dpiX = options.dpiY = 300;
    }
    static QString text(CPrintOptionsDlg& d, int id) { return d.control<QLineEdit>(id)->text(); }
};

TEST_F(PrintDialogsTest, PrintOptionsShowsTheSizeAndResolutionAndHandsBackTheChoice) {
    CPrintOptionsDlg options;
    prepare(options);
    // The script is registered before DoModal and runs while the dialog is open. What the dialog
    // hands back is read from its members after DoModal returns.
    ModalScript::expect<CPrintOptionsDlg>([](CPrintOptionsDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Options"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_RESOLUTION), QStringLiteral("300 X 300"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_HEIGHT), QStringLiteral("5.33"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_WIDTH), QStringLiteral("8.00"));
        EXPECT_TRUE(d.control<QLineEdit>(CPrintOptionsDlg::IDC_HEIGHT)->isReadOnly());
        auto* resize = d.control<QComboBox>(CPrintOptionsDlg::IDC_RESIZE);
        auto* tile = d.control<QComboBox>(CPrintOptionsDlg::IDC_TILE);
        // Entry n stands for 100 - n percent, so entry 0 is 100%, entry 50 is 50% and entry 99 is
        // 1%.
        ASSERT_EQ(resize->count(), 100);
        EXPECT_EQ(resize->itemText(0), QStringLiteral("100%"));
        EXPECT_EQ(resize->itemText(99), QStringLiteral("1%"));
        EXPECT_EQ(resize->currentIndex(), 0);
        // At full size there is nothing to choose for tiling: the list is empty and disabled until
        // a smaller size is picked.
        EXPECT_EQ(tile->count(), 0);
        EXPECT_FALSE(tile->isEnabled());

        // Half of 5.33... is 2.67 when rounded to two decimals, and half of 8.00 is 4.00.
        choose(resize, 50);
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_HEIGHT), QStringLiteral("2.67"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_WIDTH), QStringLiteral("4.00"));
        ASSERT_EQ(tile->count(), 2);
        EXPECT_EQ(tile->currentText(), QStringLiteral("no"));
        EXPECT_TRUE(tile->isEnabled());
        choose(tile, 1);
        EXPECT_EQ(d.tileFlag, 1);

        // The fields show 4.00 by 6.00 although the list says 81%, which would make the height
        // 4.32. In this mode the size is therefore not worked out from the percentage. Both lists
        // are locked and tiling goes back to "no".
        d.clickControl(CPrintOptionsDlg::IDC_FOUR_BY_SIX);
        EXPECT_EQ(resize->currentText(), QStringLiteral("81%"));
        EXPECT_FALSE(resize->isEnabled());
        EXPECT_FALSE(tile->isEnabled());
        EXPECT_EQ(tile->currentText(), QStringLiteral("no"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_HEIGHT), QStringLiteral("4.00"));
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_WIDTH), QStringLiteral("6.00"));
        // Clearing the box brings back the 50% chosen before. The tile choice does not come back,
        // which is why tileFlag is 0 at the end although it was set to 1 earlier.
        d.clickControl(CPrintOptionsDlg::IDC_FOUR_BY_SIX);
        EXPECT_EQ(resize->currentText(), QStringLiteral("50%"));
        EXPECT_TRUE(resize->isEnabled());
        d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
    });
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.percent, 50);
    EXPECT_EQ(options.tileFlag, 0);
    EXPECT_EQ(options.fourBySixFlag, 0);
    // The height handed back is the two-decimal value from the field and not 2.666..., so an exact
    // comparison holds.
    EXPECT_EQ(options.height, 2.67);
}

TEST_F(PrintDialogsTest, OnlyPrintPicturePrints) {
    struct Case {
        const char* name;
        QString watched;
        std::function<void(CPrintOptionsDlg&)> end;
        int result;
    };
    // All three cases watch the same drive, so the results differ through the way the dialog is
    // ended and not through its setup.
    const Case cases[] = {
        {"Print Picture", QStringLiteral("E:\\"),
         [](CPrintOptionsDlg& d) { d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE); }, IDOK},
        {"Esc", QStringLiteral("E:\\"), [](CPrintOptionsDlg& d) { escape(d); }, IDCANCEL},
        {"the watched drive goes", QStringLiteral("E:\\"),
         [](CPrintOptionsDlg&) { removeDrive(kDriveE); }, IDCANCEL},
    };
    // A new dialog is made for each case, so no flag or ended state carries over from the one
    // before.
    for (const Case& c : cases) {
        CPrintOptionsDlg options;
        prepare(options);
        options.SetWatchedFolder(c.watched);
        ModalScript::expect<CPrintOptionsDlg>(c.end);
        EXPECT_EQ(options.DoModal(), c.result) << c.name;
    }
}

// The editor's print watches no folder: a removal never closes Print
// Options there, and only notes that the original can no longer be opened.
TEST_F(PrintDialogsTest, WithoutAWatchedFolderTheGoneOriginalIsOnlyNoted) {
    const QString original =
        writeFile(QStringLiteral("C:\\My Documents\\beach.jpg"), QByteArray("picture"));
    // The pass with the file still present shows that a removal notice alone does not set
    // pictureGone.
    for (bool gone : {false, true}) {
        CPrintOptionsDlg options;
        prepare(options);
        options.SetPicturePath(original);
        ModalScript::expect<CPrintOptionsDlg>([&](CPrintOptionsDlg& d) {
            // The original goes missing while the dialog is open and before the notice arrives, so
            // that the notice finds it gone. The file is on C: and the notice is for E:, so the
            // flag follows the file itself and not its drive letter.
            if (gone)
                host::files::injectFailure(original, host::files::InjectedFailure::Missing);
            removeDrive(kDriveE);
            EXPECT_FALSE(d.isEnded());
            d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
        });
        EXPECT_EQ(options.DoModal(), IDOK);
        EXPECT_EQ(options.pictureGone, gone ? 1 : 0);
        // The failure is cleared so that the missing file does not outlast its pass.
        host::files::clearInjectedFailures();
    }
}

TEST_F(PrintDialogsTest, PrintAllPicturesTakesAHeightTypedOrChosen) {
    CPrintAllPicturesDlg dialog;
    dialog.SetPromptText(QStringLiteral("Print all folder's pictures. Try to fit to 1 page."));
    // Two answers are queued because two wrong heights are entered below, and each brings up one
    // message box. They have to be in place before the dialog opens.
    ModalScript::answerMessage(IDOK);
    ModalScript::answerMessage(IDOK);
    ModalScript::expect<CPrintAllPicturesDlg>([](CPrintAllPicturesDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print All Pictures"));
        auto* prompt = d.control<QLabel>(CPrintAllPicturesDlg::IDC_PROMPT);
        EXPECT_EQ(prompt->text(),
                  QStringLiteral("Print all folder's pictures. Try to fit to 1 page."));
        EXPECT_EQ(prompt->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        auto* height = d.control<QLineEdit>(CPrintAllPicturesDlg::IDC_HEIGHT);
        EXPECT_EQ(height->text(), QStringLiteral("2.00"));
        // The height starts at 2.00 for 100%, so the 50% entry makes it 1.00.
        choose(d.control<QComboBox>(CPrintAllPicturesDlg::IDC_RESIZE), 50);
        EXPECT_EQ(height->text(), QStringLiteral("1.00"));

        // "tall" is not a number and "12" is above the limit of 10. After either message the
        // dialog stays open, so the height can be corrected. 0.75 is in range and ends the dialog.
        height->setText(QStringLiteral("tall"));
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
        EXPECT_FALSE(d.isEnded());
        height->setText(QStringLiteral("12"));
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
        EXPECT_FALSE(d.isEnded());
        height->setText(QStringLiteral("0.75"));
        d.clickControl(CPrintAllPicturesDlg::IDC_NAMES);
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 0.75 has an exact binary form, so the typed text and the constant compare equal.
    EXPECT_EQ(dialog.pictureHeight, 0.75);
    EXPECT_EQ(dialog.namesFlag, 1);
    // The count shows that the valid height brought up no third message. The order of the messages
    // follows the order of the two wrong entries.
    ASSERT_EQ(ModalScript::messages().size(), 2u);
    EXPECT_EQ(ModalScript::messages()[0].text, QStringLiteral("Please enter a number."));
    EXPECT_EQ(ModalScript::messages()[1].text,
              QStringLiteral("Please enter a number between 0.0001 and 10."));
}

// Both dialogs' boxes count however they are ticked, a screen reader's
// toggle as much as a click.
TEST_F(PrintDialogsTest, TheBoxesFollowAToggleWithoutAClick) {
    CPrintOptionsDlg options;
    prepare(options);
    ModalScript::expect<CPrintOptionsDlg>([](CPrintOptionsDlg& d) {
        // No click takes place here, so the size and the locked list must follow the box's changed
        // state. A handler tied to clicks alone would leave the height at 5.33.
        ASSERT_TRUE(toggleByScreenReader(d.control(CPrintOptionsDlg::IDC_FOUR_BY_SIX)));
        EXPECT_FALSE(d.control(CPrintOptionsDlg::IDC_RESIZE)->isEnabled());
        EXPECT_EQ(text(d, CPrintOptionsDlg::IDC_HEIGHT), QStringLiteral("4.00"));
        d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
    });
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.fourBySixFlag, 1);

    CPrintAllPicturesDlg all;
    // The height is left as the dialog opened it, so this print depends on the starting value
    // being accepted.
    ModalScript::expect<CPrintAllPicturesDlg>([](CPrintAllPicturesDlg& d) {
        ASSERT_TRUE(toggleByScreenReader(d.control(CPrintAllPicturesDlg::IDC_NAMES)));
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
    });
    EXPECT_EQ(all.DoModal(), IDOK);
    EXPECT_EQ(all.namesFlag, 1);
}

TEST_F(PrintDialogsTest, PrintAllPicturesClosesWithoutPrinting) {
    // The Close button and the loss of the watched drive must look the same to the caller:
    // IDCANCEL, and so no printing.
    for (bool byRemoval : {false, true}) {
        CPrintAllPicturesDlg dialog;
        dialog.SetWatchedFolder(QStringLiteral("E:\\"));
        ModalScript::expect<CPrintAllPicturesDlg>([byRemoval](CPrintAllPicturesDlg& d) {
            if (byRemoval)
                removeDrive(kDriveE);
            else
                d.clickControl(CPrintAllPicturesDlg::IDC_CLOSE);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(PrintDialogsTest, ThePrintChooserOffersWhatTheCallerAllows) {
    struct Case {
        const char* name;
        int oneEnabled, allEnabled;
        int press; // a button's id; 0: Esc, -1: Enter
        int result, choice;
    };
    // The choice is 1 for one picture, 2 for all and 0 for none. Pressing a disabled button, or
    // Enter with both buttons off, has to give the same IDCANCEL and 0 as Esc.
    const Case cases[] = {
        {"print one", 1, 1, CPrintPicturesDlg::IDC_PRINT_ONE, IDOK, 1},
        {"print all", 1, 1, CPrintPicturesDlg::IDC_PRINT_ALL, IDOK, 2},
        {"one picture: print all is off", 1, 0, CPrintPicturesDlg::IDC_PRINT_ALL, IDCANCEL, 0},
        {"no picture: Enter does not reach print one", 0, 0, -1, IDCANCEL, 0},
        {"Esc", 1, 1, 0, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        CPrintPicturesDlg chooser;
        // The caller's two flags are set before DoModal, and the script checks that they reach the
        // buttons of the open dialog.
        chooser.firstChoiceEnabled = c.oneEnabled;
        chooser.secondChoiceEnabled = c.allEnabled;
        ModalScript::expect<CPrintPicturesDlg>([&c](CPrintPicturesDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Pictures"));
            EXPECT_EQ(d.control(CPrintPicturesDlg::IDC_PRINT_ONE)->isEnabled(), c.oneEnabled != 0);
            EXPECT_EQ(d.control(CPrintPicturesDlg::IDC_PRINT_ALL)->isEnabled(), c.allEnabled != 0);
            EXPECT_EQ(d.control<QLabel>(CPrintPicturesDlg::IDC_PRINT_ALL_TEXT)->text(),
                      QStringLiteral("Print all picture in this folder on one page."));
            // The sign of press picks the action: a positive value is a control id to click, a
            // negative one runs accept as Enter does, and 0 runs reject as Esc does.
            if (c.press > 0)
                d.clickControl(c.press);
            else if (c.press < 0)
                QMetaObject::invokeMethod(&d, "accept");
            else
                escape(d);
        });
        EXPECT_EQ(chooser.DoModal(), c.result) << c.name;
        EXPECT_EQ(chooser.choice, c.choice) << c.name;
    }
}

TEST_F(PrintDialogsTest, UploadOptionsHandsBackOneAllOrNothing) {
    struct Case {
        const char* name;
        int press;
        int result, choice;
    };
    // The numbers match those of the print chooser: 1 for one, 2 for all, and 0 together with
    // IDCANCEL when the dialog is closed.
    const Case cases[] = {
        {"upload one", CUploadOptionsDlg::IDC_UPLOAD_ONE, IDOK, 1},
        {"upload all", CUploadOptionsDlg::IDC_UPLOAD_ALL, IDOK, 2},
        {"close", CUploadOptionsDlg::IDC_CLOSE, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        CUploadOptionsDlg chooser;
        ModalScript::expect<CUploadOptionsDlg>([&c](CUploadOptionsDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Upload Options"));
            d.clickControl(c.press);
        });
        // The result and the choice are checked together, since a caller could otherwise get IDOK
        // with a choice of 0.
        EXPECT_EQ(chooser.DoModal(), c.result) << c.name;
        EXPECT_EQ(chooser.choice, c.choice) << c.name;
    }
}

// The watched folder's drive going closes either chooser with no choice; a
// folder below that drive's root keeps it open.
TEST_F(PrintDialogsTest, RemovingTheWatchedDriveClosesTheChoosersWithNoChoice) {
    for (const QString& watched : {QStringLiteral("E:\\"), QStringLiteral("E:\\Pictures")}) {
        // "E:\" has three characters and is the root. The longer path lies below it and must keep
        // the chooser open.
        const bool closes = watched.size() == 3;
        CPrintPicturesDlg print;
        print.SetWatchedFolder(watched);
        ModalScript::expect<CPrintPicturesDlg>([closes](CPrintPicturesDlg& d) {
            removeDrive(kDriveE);
            EXPECT_EQ(d.isEnded(), closes);
            // A chooser that stayed open still has to be ended, and the click also shows that its
            // buttons work after the notice. If the removal has closed it, no button is pressed,
            // so the choice must still be 0.
            if (!d.isEnded())
                d.clickControl(CPrintPicturesDlg::IDC_PRINT_ALL);
        });
        EXPECT_EQ(print.DoModal(), closes ? IDCANCEL : IDOK);
        EXPECT_EQ(print.choice, closes ? 0 : 2);

        // The upload chooser goes through the same steps with its first button, so a chooser that
        // stays open gives 1 here and not 2.
        CUploadOptionsDlg upload;
        upload.SetWatchedFolder(watched);
        ModalScript::expect<CUploadOptionsDlg>([closes](CUploadOptionsDlg& d) {
            removeDrive(kDriveE);
            EXPECT_EQ(d.isEnded(), closes);
            if (!d.isEnded())
                d.clickControl(CUploadOptionsDlg::IDC_UPLOAD_ONE);
        });
        EXPECT_EQ(upload.DoModal(), closes ? IDCANCEL : IDOK);
        EXPECT_EQ(upload.choice, closes ? 0 : 1);
    }
}

} // namespace
