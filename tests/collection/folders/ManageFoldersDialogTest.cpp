/*
 * Runs the folder dialog as the browser does and checks what the user sees, what the dialog hands
 * back and what happens on disk. A test sets the dialog up with prepare, queues answers for the
 * windows it will open, and passes run an action that clicks while DoModal is blocking. After the
 * dialog has closed, its result, display folders, renamedFolders and restoreFlag tell the caller
 * what happened. The queued answers live in ModalScript, outside the dialog, so they must be
 * queued before the click that needs them.
 */
#include "../browser/BrowserMachine.h"
#include "CHtmlMessageDlg.h"
#include "CManagePictureFoldersDlg.h"
#include "CNewPictureNameDlg.h"
#include "MessageCatcher.h"
#include "PictureListWidget.h"
#include "ScreenReader.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Dialog = CManagePictureFoldersDlg;

namespace {

class ManageFoldersTest : public BrowserMachine {
protected:
    // The content is no real image: a file counts as a picture by its extension, so the text is
    // enough.
    void picture(const QString& path) { writeFile(path, "a picture by its name"); }

    // The action is queued first because DoModal blocks until the dialog ends. An action may leave
    // the dialog open: the run then ends with IDCANCEL, as RestoreAsksFirst shows for No.
    int run(Dialog& dialog, const std::function<void(Dialog&)>& action) {
        ModalScript::expect<Dialog>(action);
        return dialog.DoModal();
    }
    // The dialog as the browser opens it on its folder box.
    static void prepare(Dialog& dialog, const QStringList& folders, bool customize) {
        dialog.SetWatchedFolder(QStringLiteral("D:\\"));
        dialog.SetCustomize(customize);
        dialog.SetFilterText(QStringLiteral("jpg,gif,bmp,png"));
        dialog.SetDisplayFolders(folders);
    }
    static QStringList rows(Dialog& d, int id) {
        auto* list = d.control<PictureListWidget>(id);
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    }
    // Selecting a row from code is no click, so the signal is emitted by hand to make the dialog
    // take the row over. The row must exist, as topLevelItem gives null beyond the list.
    static void select(Dialog& d, int id, int row) {
        auto* list = d.control<PictureListWidget>(id);
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
        Q_EMIT list->clickedAnywhere();
    }
    static bool enabled(Dialog& d, int id) { return d.control(id)->isEnabled(); }
    // The next New Folder Name dialog answers with this name.
    static void answerName(const QString& name) {
        // The name is captured by value because the script runs after this function has returned.
        // Two calls queue two answers, used in the order they were queued.
        ModalScript::expect<CNewPictureNameDlg>([name](CNewPictureNameDlg& n) {
            EXPECT_EQ(n.windowTitle(), QStringLiteral("New Folder Name"));
            n.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(name);
            n.clickControl(IDOK);
        });
    }
    // Call this once for each message that is due, before it appears; the texts are kept in
    // messages_ in the order shown.
    void catchMessage() { messages_.expect(); }

    MessageCatcher messages_;
};

TEST_F(ManageFoldersTest, OpeningShowsTheFoldersAndTheRulesOfTheBox) {
    Dialog off(storedSettings);
    prepare(off, {"D:\\A", "D:\\B"}, false);
    run(off, [](Dialog& d) {
        EXPECT_EQ(d.windowTitle(),
                  QStringLiteral("Manage Picture Folders - current filter: jpg,gif,bmp,png"));
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST), (QStringList{"D:\\A", "D:\\B"}));
        EXPECT_FALSE(d.control<QCheckBox>(Dialog::IDC_CUSTOMIZE)->isChecked());
        for (int id : {Dialog::IDC_DISPLAY_LIST, Dialog::IDC_EXCLUDE_LIST, Dialog::IDC_ADD_FOLDERS,
                       Dialog::IDC_RESTORE, Dialog::IDC_MOVE_UP, Dialog::IDC_RENAME})
            EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDOK));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(off.modalResult(), IDOK);
    EXPECT_TRUE(off.GetCustomize());
    EXPECT_EQ(off.GetDisplayFolders(), (QStringList{"D:\\A", "D:\\B"}));

    Dialog on(storedSettings);
    prepare(on, {"D:\\A", "D:\\B", "D:\\C"}, true);
    const int result = run(on, [](Dialog& d) {
        // While customizing, OK stays off until something has changed.
        EXPECT_FALSE(enabled(d, IDOK));
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        d.clickControl(Dialog::IDC_EXCLUDE_FOLDER);
        EXPECT_EQ(rows(d, Dialog::IDC_EXCLUDE_LIST), QStringList{"D:\\A"});
        EXPECT_EQ(d.lists().displaySelection(), 0);
        EXPECT_TRUE(enabled(d, IDOK));
        // Excluding row 0 left B selected at the top of B, C, so moving down gives C, B.
        d.clickControl(Dialog::IDC_MOVE_DOWN);
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST), (QStringList{"D:\\C", "D:\\B"}));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(on.GetDisplayFolders(), (QStringList{"D:\\C", "D:\\B"}));
}

TEST_F(ManageFoldersTest, TheFolderHighlightedByTheKeysIsTheOneExcluded) {
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\A", "D:\\B", "D:\\C"}, true);
    run(dialog, [](Dialog& d) {
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        auto* list = d.control<PictureListWidget>(Dialog::IDC_DISPLAY_LIST);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. The key moves the highlight from A to B without a click.
        QApplication::sendEvent(list, &down);
        EXPECT_TRUE(enabled(d, Dialog::IDC_MOVE_DOWN));
        d.clickControl(Dialog::IDC_EXCLUDE_FOLDER);
        EXPECT_EQ(rows(d, Dialog::IDC_EXCLUDE_LIST), QStringList{"D:\\B"});
    });
}

TEST_F(ManageFoldersTest, UntickingBringsTheExcludedBackAndCloseChangesNothing) {
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\A", "D:\\B"}, true);
    const int result = run(dialog, [](Dialog& d) {
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        d.clickControl(Dialog::IDC_EXCLUDE_FOLDER);
        // Clicking the ticked box unticks it, which puts A back after B and turns the display list
        // off.
        d.clickControl(Dialog::IDC_CUSTOMIZE);
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST), (QStringList{"D:\\B", "D:\\A"}));
        EXPECT_TRUE(rows(d, Dialog::IDC_EXCLUDE_LIST).isEmpty());
        EXPECT_FALSE(enabled(d, Dialog::IDC_DISPLAY_LIST));
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.GetCustomize());
    EXPECT_EQ(dialog.restoreFlag, 0);
}

TEST_F(ManageFoldersTest, TheCustomizeBoxFollowsAToggleWithoutAClick) {
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\A", "D:\\B"}, false);
    run(dialog, [](Dialog& d) {
        auto* box = d.control<QCheckBox>(Dialog::IDC_CUSTOMIZE);
        // Three toggles from off give on, off, on. A failing ASSERT leaves just this lambda, not
        // the test, so the checks after run still execute.
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_TRUE(enabled(d, Dialog::IDC_DISPLAY_LIST));
        ASSERT_TRUE(toggleByScreenReader(box));
        EXPECT_FALSE(enabled(d, Dialog::IDC_DISPLAY_LIST));
        ASSERT_TRUE(toggleByScreenReader(box));
        d.clickControl(IDOK);
    });
    EXPECT_TRUE(dialog.GetCustomize());
}

TEST_F(ManageFoldersTest, RestoreAsksFirst) {
    for (int answer : {IDNO, IDYES}) {
        // Messages add up over the loop, and the count of one below holds just when the records of
        // the first pass are gone.
        ModalScript::clearRecords();
        ModalScript::answerMessage(answer);
        bool stayed = false;
        Dialog dialog(storedSettings);
        prepare(dialog, {"D:\\A"}, true);
        const int result = run(dialog, [&](Dialog& d) {
            d.clickControl(Dialog::IDC_RESTORE);
            stayed = !d.isEnded();
        });
        ASSERT_EQ(ModalScript::messages().size(), 1u);
        EXPECT_EQ(ModalScript::messages()[0].text,
                  QStringLiteral("Restore will search your hard drive for pictures including in "
                                 "all excluded folders.   \nAll folders with pictures will be "
                                 "added to your view. Do you want to proceed?   "));
        EXPECT_EQ(ModalScript::messages()[0].icon, host::ui::MessageIcon::Question);
        EXPECT_EQ(stayed, answer == IDNO);
        // Both answers end in IDCANCEL, so the caller has to look at restoreFlag to know that a
        // new search was asked for.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.restoreFlag, answer == IDYES ? 1 : 0);
    }
}

TEST_F(ManageFoldersTest, RenameNeverReplacesAFolderAndASuccessIsSavedOnClose) {
    picture("D:\\Trip\\a.jpg");
    picture("D:\\Trip\\Day1\\b.jpg");
    picture("D:\\Pets\\c.jpg");
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\Trip", "D:\\Pets", "D:\\Trip\\Day1"}, true);
    catchMessage();
    // The first name clashes with D:\Pets and brings the message; the second is free.
    answerName(QStringLiteral("Pets"));
    answerName(QStringLiteral("Journey"));
    const int result = run(dialog, [&](Dialog& d) {
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        d.clickControl(Dialog::IDC_RENAME);
        EXPECT_EQ(messages_.texts(), QStringList{"Folder with the same name already exists."});
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST).first(), QStringLiteral("D:\\Trip"));
        EXPECT_FALSE(enabled(d, IDOK));

        // Row 0 is still selected after the failed attempt, so Rename works again without a new
        // selection.
        d.clickControl(Dialog::IDC_RENAME);
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST),
                  (QStringList{"D:\\Journey", "D:\\Pets", "D:\\Journey\\Day1"}));
        EXPECT_EQ(d.lists().displaySelection(), 0);
        EXPECT_TRUE(enabled(d, IDOK));
        d.clickControl(IDCANCEL);
    });
    // The folder on disk has already changed, so closing with Cancel is reported as OK for the
    // caller to take over the new paths.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetDisplayFolders(),
              (QStringList{"D:\\Journey", "D:\\Pets", "D:\\Journey\\Day1"}));
    // One rename is listed although two rows changed: D:\Trip\Day1 moved as part of its parent.
    EXPECT_EQ(dialog.renamedFolders, (QList<FolderRename>{{"D:\\Trip", "D:\\Journey"}}));
    EXPECT_EQ(readFile("D:\\Pets\\c.jpg"), QByteArray("a picture by its name"));
    EXPECT_TRUE(host::files::exists("D:\\Journey\\Day1\\b.jpg"));
    EXPECT_FALSE(host::files::exists("D:\\Trip"));
}

TEST_F(ManageFoldersTest, ADriveCannotBeRenamedAndOtherFailuresSayWhy) {
    folder("D:\\Locked");
    host::files::injectFailure("D:\\Locked", host::files::InjectedFailure::InUse);
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\", "D:\\Locked"}, true);
    catchMessage();
    catchMessage();
    answerName(QStringLiteral("Disk"));
    answerName(QStringLiteral("Open"));
    run(dialog, [&](Dialog& d) {
        // The drive root has no folder name to replace, so the first attempt ends in
        // ERROR_INVALID_NAME; the second fails with a sharing violation from the injected InUse.
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        d.clickControl(Dialog::IDC_RENAME);
        select(d, Dialog::IDC_DISPLAY_LIST, 1);
        d.clickControl(Dialog::IDC_RENAME);
        EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST), (QStringList{"D:\\", "D:\\Locked"}));
    });
    host::files::clearInjectedFailures();
    ASSERT_EQ(messages_.texts().size(), 2);
    EXPECT_EQ(messages_.texts()[0],
              QStringLiteral("Error: ") + host::windowsErrorText(host::ERROR_INVALID_NAME));
    EXPECT_EQ(messages_.texts()[1],
              QStringLiteral("Error: ") + host::windowsErrorText(host::ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(dialog.renamedFolders.isEmpty());
    EXPECT_TRUE(host::files::isFolder("D:\\Locked"));
}

TEST_F(ManageFoldersTest, ARemovedDriveAfterARenameClosesWithoutSaving) {
    picture("D:\\Trip\\a.jpg");
    Dialog dialog(storedSettings);
    prepare(dialog, {"D:\\Trip"}, true);
    answerName(QStringLiteral("Journey"));
    const int result = run(dialog, [](Dialog& d) {
        select(d, Dialog::IDC_DISPLAY_LIST, 0);
        d.clickControl(Dialog::IDC_RENAME);
        // The mask has one bit per drive letter with A at bit 0, so D is 1 << 3, or 8. prepare
        // made the dialog watch D:\, and the removal closes it.
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('D' - 'A'));
    });
    // Unlike the user's Cancel after a rename, which is turned into OK, the removal reports
    // IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.restoreFlag, 0);
    // The folder was renamed all the same; its caller must follow it.
    EXPECT_EQ(dialog.renamedFolders, (QList<FolderRename>{{"D:\\Trip", "D:\\Journey"}}));
}

TEST_F(ManageFoldersTest, AddFoldersAddsThePictureFoldersBelowOnceAndNeverARoot) {
    picture("D:\\top.jpg");
    picture("D:\\Photos\\a.jpg");
    picture("D:\\Photos\\Old\\b.jpg");
    picture("D:\\Known\\c.jpg");
    writeFile("D:\\Empty\\notes.txt", "no picture");
    picture("D:\\Single\\d.jpg");
    struct Case {
        const char* chosen;
        QStringList added;
    };
    const Case cases[] = {
        {"D:\\", {"D:\\Photos", "D:\\Photos\\Old", "D:\\Single"}},
        // Nothing below it qualifies: the folder stands for itself.
        {"D:\\Single", {"D:\\Single"}},
        {"D:\\Empty", {}},
        {"D:\\Known", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Dialog dialog(storedSettings);
        prepare(dialog, {"D:\\Known"}, true);
        run(dialog, [&](Dialog& d) {
            ModalScript::answerPicker({QString::fromLatin1(c.chosen)});
            d.clickControl(Dialog::IDC_ADD_FOLDERS);
            EXPECT_EQ(rows(d, Dialog::IDC_DISPLAY_LIST), QStringList{"D:\\Known"} + c.added);
            EXPECT_TRUE(enabled(d, IDOK));
        });
        EXPECT_EQ(ModalScript::pickers().back().title,
                  QStringLiteral("Select Drive or Folder To Add..."));
    }
}

TEST_F(ManageFoldersTest, AddFoldersSkipsWhatTheBrowsersSearchSkips) {
    picture("C:\\Documents and Settings\\User1\\Local Settings\\Temp\\a.jpg");
    picture("C:\\Documents and Settings\\User1\\My Documents\\Pics\\b.jpg");
    picture("C:\\Documents and Settings\\User1\\c.jpg");
    picture("C:\\Windows\\Web\\d.jpg");
    Dialog dialog(storedSettings);
    prepare(dialog, {}, true);
    run(dialog, [](Dialog& d) {
        ModalScript::answerPicker({QStringLiteral("C:\\")});
        d.clickControl(Dialog::IDC_ADD_FOLDERS);
        const QStringList added = rows(d, Dialog::IDC_DISPLAY_LIST);
        // On the list, contains compares whole entries, whereas in the loop below it looks for a
        // part of one path, so folders under Local Settings are caught too.
        EXPECT_TRUE(added.contains("C:\\Documents and Settings\\User1"));
        EXPECT_TRUE(added.contains("C:\\Documents and Settings\\User1\\My Documents\\Pics"));
        for (const QString& folder : added) {
            EXPECT_FALSE(folder.contains("Local Settings")) << folder.toStdString();
            EXPECT_FALSE(folder.startsWith("C:\\Windows")) << folder.toStdString();
        }
    });
}

TEST_F(ManageFoldersTest, TheFolderTestUsesTheDialogsFilter) {
    picture("D:\\Gifs\\a.gif");
    Dialog dialog(storedSettings);
    // The check needs no open dialog and uses the filter held at the time of the call, so the same
    // folder gives false and then true. A missing folder counts as one without pictures.
    dialog.SetFilterText(QStringLiteral("jpg,png"));
    EXPECT_FALSE(dialog.FolderHasPictures("D:\\Gifs"));
    dialog.SetFilterText(QStringLiteral("jpg,gif"));
    EXPECT_TRUE(dialog.FolderHasPictures("D:\\Gifs"));
    EXPECT_FALSE(dialog.FolderHasPictures("D:\\Missing"));
}

} // namespace
