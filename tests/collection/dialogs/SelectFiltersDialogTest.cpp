/*
 * Drives the filter dialog the way a user would and checks what it shows, what it writes to
 * search.ini and what it hands back to its caller. A test stores settings, registers an action for
 * the open dialog and runs it modally; the action sets controls and clicks Save or Cancel, and the
 * results are read after the run. The clock is fixed to 14 March 2005, because the year lists and
 * the preset dates depend on today. Messages are collected by a catcher that must be told
 * beforehand how many to expect.
 */
#include "CAppFolders.h"
#include "CHtmlMessageDlg.h"
#include "CSelectFiltersDlg.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;
using Dialog = CSelectFiltersDlg;

namespace {

class SelectFiltersTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // With this day the year lists end at 2005 and an untouched To date is 3/14/2005; the
        // expected values below rest on both.
        host::system::setClockForTests(QDateTime(QDate(2005, 3, 14), QTime(10, 30)));
        searchIni_ = CAppFolders().GetWorkFolder() + QStringLiteral("search.ini");
    }
    void TearDown() override {
        // The clock is set through a free function and not held by the fixture, so the fixed time
        // has to be dropped here or it would reach later tests.
        host::system::setClockForTests(QDateTime());
        MachineTest::TearDown();
    }

    void storeSettings(const QByteArray& lines) { writeFile(searchIni_, lines); }
    QByteArray stored() const { return readFile(searchIni_); }

    // Runs the dialog with the action once it is open.
    int run(Dialog& dialog, const std::function<void(Dialog&)>& action) {
        // The action has to be registered before DoModal, which returns only after the dialog has
        // ended.
        ModalScript::expect<Dialog>(action);
        return dialog.DoModal();
    }
    // The text of every HTML message shown from now on.
    void catchMessages(int count) { messages_.expect(count); }

    // setText alone does not emit textEdited, which Qt keeps for edits by the user, so the signal
    // is sent by hand.
    static void type(Dialog& d, int id, const QString& text) {
        auto* edit = d.control<QLineEdit>(id);
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    // Takes an entry's position, not its value: in a month list 3 is April. setCurrentIndex does
    // not emit activated, which Qt keeps for a choice by the user, so it is sent by hand.
    static void choose(Dialog& d, int id, int index) {
        auto* list = d.control<QComboBox>(id);
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
    static QString text(Dialog& d, int id) { return d.control<QLineEdit>(id)->text(); }
    static QString shown(Dialog& d, int id) { return d.control<QComboBox>(id)->currentText(); }
    static int entries(Dialog& d, int id) { return d.control<QComboBox>(id)->count(); }
    // isHidden tells whether the control itself was hidden; isVisible would also depend on the
    // windows around it.
    static bool visible(Dialog& d, int id) { return !d.control(id)->isHidden(); }

    QString searchIni_;
    MessageCatcher messages_;
};

TEST_F(SelectFiltersTest, OpensOnTheStoredFiltersAndHidesTheTestsThatAreOff) {
    // 29 February 2004 is a real day, and 2030 lies past the end of the year lists under the fixed
    // clock.
    storeSettings("Date:Yes\r\nFromMonth:2\r\nFromDate:29\r\nFromYear:2004\r\n"
                  "ToMonth:12\r\nToDate:25\r\nToYear:2030\r\n"
                  "Size:No\r\nName:Yes\r\nFileName:Trip\r\nKeyword:No\r\nSearchKey:sea\r\n");
    Dialog dialog;
    dialog.SetPictureTypes(QStringLiteral("jpg,png"));
    run(dialog, [](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Picture Filter(s)"));
        EXPECT_TRUE(d.control<QCheckBox>(Dialog::IDC_USE_DATE)->isChecked());
        EXPECT_EQ(text(d, Dialog::IDC_FROM_LABEL), QStringLiteral("From:"));
        EXPECT_EQ(shown(d, Dialog::IDC_FROM_MONTH), QStringLiteral("2"));
        EXPECT_EQ(shown(d, Dialog::IDC_FROM_DAY), QStringLiteral("29"));
        // February 2004 is in a leap year, so the day list has 29 entries.
        EXPECT_EQ(entries(d, Dialog::IDC_FROM_DAY), 29);
        EXPECT_EQ(shown(d, Dialog::IDC_FROM_YEAR), QStringLiteral("2004"));
        // The lists run to this year; a later stored year shows the first
        // entry and is kept as it is.
        EXPECT_EQ(entries(d, Dialog::IDC_TO_YEAR), 36);
        EXPECT_EQ(shown(d, Dialog::IDC_TO_YEAR), QStringLiteral("1970"));
        EXPECT_EQ(d.choice().values.to.year, 2030);
        // Size is off, which hides both its value and its bound.
        EXPECT_FALSE(visible(d, Dialog::IDC_SIZE));
        EXPECT_FALSE(visible(d, Dialog::IDC_SIZE_BOUND));
        EXPECT_TRUE(visible(d, Dialog::IDC_FILE_NAME));
        EXPECT_EQ(text(d, Dialog::IDC_FILE_NAME), QStringLiteral("Trip"));
        EXPECT_FALSE(visible(d, Dialog::IDC_KEYWORD));
        EXPECT_EQ(shown(d, Dialog::IDC_TYPES), QStringLiteral("jpg,png"));
        // Entry 35 is 1970 + 35 = 2005. Picking an entry replaces the stored 2030, which merely
        // showing the list did not.
        choose(d, Dialog::IDC_TO_YEAR, 35);
        EXPECT_EQ(d.choice().values.to.year, 2005);
    });
    // The summary page is read after the run, so it reflects the last choice made: the To line has
    // 2005, not the stored 2030.
    const QString summary =
        QString::fromUtf8(readFile(CAppFolders().GetWorkFolder() + QStringLiteral("help.htm")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Find: <font color=\"blue\">jpg,png</font>")));
    EXPECT_TRUE(summary.contains(QStringLiteral("To: <font color=\"blue\">12-25-2005</font>")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Filename contains: <font "
                                                "color=\"blue\">Trip</font>")));
}

// Each test's box shows its controls however it is ticked, a screen
// reader's toggle as much as a click, and Save takes what it shows.
TEST_F(SelectFiltersTest, TheBoxesFollowAToggleWithoutAClick) {
    struct Case {
        int box;
        int shown;
    };
    // One control stands for the group that its box shows or hides.
    const Case cases[] = {{Dialog::IDC_USE_DATE, Dialog::IDC_FROM_MONTH},
                          {Dialog::IDC_USE_SIZE, Dialog::IDC_SIZE},
                          {Dialog::IDC_USE_NAME, Dialog::IDC_FILE_NAME},
                          {Dialog::IDC_USE_KEYWORD, Dialog::IDC_KEYWORD}};
    Dialog dialog;
    run(dialog, [&](Dialog& d) {
        for (const Case& c : cases) {
            ASSERT_TRUE(toggleByScreenReader(d.control(c.box))) << c.box;
            EXPECT_TRUE(visible(d, c.shown)) << c.box;
        }
        // A second toggle hides the control again. It also lets the Save below pass, since a
        // ticked keyword test with an empty keyword is refused.
        ASSERT_TRUE(toggleByScreenReader(d.control(Dialog::IDC_USE_KEYWORD)));
        EXPECT_FALSE(visible(d, Dialog::IDC_KEYWORD));
        // The name test is on as well and needs a text before Save accepts it.
        type(d, Dialog::IDC_FILE_NAME, QStringLiteral("Trip"));
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.settingsChanged, 1);
    EXPECT_TRUE(stored().contains("Date:Yes\r\n"));
    EXPECT_TRUE(stored().contains("Size:Yes\r\n"));
    EXPECT_TRUE(stored().contains("Name:Yes\r\nFileName:Trip\r\nKeyword:No\r\n"));
}

TEST_F(SelectFiltersTest, FebruaryHasTheDaysOfItsYear) {
    struct Case {
        int yearEntry; // from 1970
        int days;
    };
    // Entry 34 is 2004, a leap year, and entry 35 is 2005.
    const Case cases[] = {{34, 29}, {35, 28}};
    Dialog dialog;
    run(dialog, [&](Dialog& d) {
        d.clickControl(Dialog::IDC_USE_DATE);
        // Entry 30 is the 31st. April has no such day, so choosing April must lower it to the
        // 30th.
        choose(d, Dialog::IDC_FROM_DAY, 30);
        choose(d, Dialog::IDC_FROM_MONTH, 3); // April
        EXPECT_EQ(shown(d, Dialog::IDC_FROM_DAY), QStringLiteral("30"));
        choose(d, Dialog::IDC_FROM_MONTH, 1); // February
        for (const Case& c : cases) {
            choose(d, Dialog::IDC_FROM_YEAR, c.yearEntry);
            EXPECT_EQ(entries(d, Dialog::IDC_FROM_DAY), c.days) << 1970 + c.yearEntry;
        }
    });
    // A year the lists did not reach while the program was written.
    host::system::setClockForTests(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    Dialog later;
    run(later, [](Dialog& d) {
        d.clickControl(Dialog::IDC_USE_DATE);
        // Entry 1 is February. The To year has not been touched and shows the current year, a leap
        // year, hence 29 days.
        choose(d, Dialog::IDC_TO_MONTH, 1);
        EXPECT_EQ(shown(d, Dialog::IDC_TO_YEAR), QStringLiteral("2024"));
        EXPECT_EQ(entries(d, Dialog::IDC_TO_DAY), 29);
    });
}

TEST_F(SelectFiltersTest, TypingPastABoundShowsItsMessageAndTheBoundValue) {
    struct Case {
        int box;
        int edit;
        QString typed;
        QString shown;
        QString message;
    };
    // A text over its limit is cut to the limit, 26 letters to 25; a size is moved to the nearer
    // bound, 0 to 1 and 200000 to 100000.
    const Case cases[] = {
        {Dialog::IDC_USE_NAME, Dialog::IDC_FILE_NAME, QString(26, u'n'), QString(25, u'n'),
         QStringLiteral("Max file name search size is: 25 characters.")},
        {Dialog::IDC_USE_KEYWORD, Dialog::IDC_KEYWORD, QString(31, u'k'), QString(30, u'k'),
         QStringLiteral("Max keyword search size is: 30 characters.")},
        {Dialog::IDC_USE_SIZE, Dialog::IDC_SIZE, QStringLiteral("0"), QStringLiteral("1"),
         QStringLiteral("Min Search Size is: 1 KB.")},
        {Dialog::IDC_USE_SIZE, Dialog::IDC_SIZE, QStringLiteral("200000"), QStringLiteral("100000"),
         QStringLiteral("Max Search Size is: 100000 KB.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The catcher is shared by the cases, so the message of the case before has to go first.
        messages_.clear();
        catchMessages(1);
        Dialog dialog;
        run(dialog, [&](Dialog& d) {
            d.clickControl(c.box);
            EXPECT_TRUE(visible(d, c.edit));
            type(d, c.edit, c.typed);
            // The corrected value must appear in the edit box itself, not merely in the stored
            // choice.
            EXPECT_EQ(text(d, c.edit), c.shown);
        });
        EXPECT_EQ(messages_.texts(), QStringList{c.message});
    }
}

TEST_F(SelectFiltersTest, SaveWritesEveryKeyAndSaysWhetherAFilterChanged) {
    // Only the size keys are stored; Save must still write the full set. Position 1 of the bound
    // is "at most".
    storeSettings("Size:Yes\r\nPos:1\r\nFileSize:250\r\n");
    Dialog dialog;
    const int result = run(dialog, [](Dialog& d) {
        EXPECT_EQ(text(d, Dialog::IDC_SIZE), QStringLiteral("250"));
        EXPECT_EQ(shown(d, Dialog::IDC_SIZE_BOUND), QStringLiteral("at most"));
        d.clickControl(Dialog::IDC_USE_SIZE); // off: the stored values stay
        d.clickControl(Dialog::IDC_USE_DATE);
        // The entries count from zero: 2 is March, 13 is the 14th and 35 is 2005.
        choose(d, Dialog::IDC_FROM_MONTH, 2);
        choose(d, Dialog::IDC_FROM_DAY, 13);
        choose(d, Dialog::IDC_FROM_YEAR, 35); // 3/14/2005, today: From equals To
        choose(d, Dialog::IDC_TYPES, 4);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetPictureTypes(), QStringLiteral("jpg,gif"));
    // The date went on and the size went off, which counts as a changed filter.
    EXPECT_EQ(dialog.settingsChanged, 1);
    // Size is off now, yet Pos and FileSize keep the stored 1 and 250 instead of falling back to
    // presets.
    EXPECT_EQ(stored(), QByteArray("Date:Yes\r\nFromMonth:3\r\nFromDate:14\r\nFromYear:2005\r\n"
                                   "ToMonth:3\r\nToDate:14\r\nToYear:2005\r\nSize:No\r\nPos:1\r\n"
                                   "FileSize:250\r\nName:No\r\nFileName:\r\nKeyword:No\r\n"
                                   "SearchKey:\r\n"));

    // Only the type list changed.
    Dialog again;
    again.SetPictureTypes(QStringLiteral("jpg,gif"));
    run(again, [](Dialog& d) {
        choose(d, Dialog::IDC_TYPES, 7);
        d.clickControl(IDOK);
    });
    EXPECT_EQ(again.GetPictureTypes(), QStringLiteral("jpg"));
    // The flag speaks for the filters in search.ini. A new type list does not raise it, so a
    // caller has to compare GetPictureTypes for that.
    EXPECT_EQ(again.settingsChanged, 0);
}

// A stored name or keyword longer than its box takes is shown whole, and a
// Save that changes nothing keeps it so.
TEST_F(SelectFiltersTest, AStoredNameOrKeywordLongerThanItsBoxIsKeptWhole) {
    // Both are far past the 25 and 30 characters that can be typed. Those limits apply to typing,
    // not to what was stored earlier.
    const QByteArray name(150, 'n');
    const QByteArray keyword(80, 'k');
    storeSettings("Name:Yes\r\nFileName:" + name + "\r\nKeyword:Yes\r\nSearchKey:" + keyword +
                  "\r\n");
    Dialog dialog;
    run(dialog, [&](Dialog& d) {
        EXPECT_EQ(text(d, Dialog::IDC_FILE_NAME), QLatin1String(name));
        EXPECT_EQ(text(d, Dialog::IDC_KEYWORD), QLatin1String(keyword));
        d.clickControl(IDOK);
    });
    // Shortening the text on opening would count as a change here and would cut the stored value
    // on Save.
    EXPECT_EQ(dialog.settingsChanged, 0);
    EXPECT_TRUE(stored().contains("\r\nFileName:" + name + "\r\n"));
    EXPECT_TRUE(stored().contains("\r\nSearchKey:" + keyword + "\r\n"));
}

TEST_F(SelectFiltersTest, ARefusedSaveKeepsTheDialogOpenAndTheFileAsItWas) {
    struct Case {
        const char* message;
        std::function<void(Dialog&)> act;
    };
    // Each action brings the dialog into a state that Save must refuse, with exactly one message.
    const Case cases[] = {
        {"From Date can't be after To Date.",
         [](Dialog& d) {
             d.clickControl(Dialog::IDC_USE_DATE);
             choose(d, Dialog::IDC_FROM_MONTH, 2);
             choose(d, Dialog::IDC_FROM_DAY, 14);
             choose(d, Dialog::IDC_FROM_YEAR, 35); // 3/15/2005, a day after today
         }},
        {"Filter results by name is empty.",
         [](Dialog& d) { d.clickControl(Dialog::IDC_USE_NAME); }},
        {"Filter results by keyword is empty.",
         [](Dialog& d) { d.clickControl(Dialog::IDC_USE_KEYWORD); }},
    };
    const QByteArray before("Keyword:No\r\n");
    storeSettings(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages_.clear();
        catchMessages(1);
        bool stayed = false;
        Dialog dialog;
        const int result = run(dialog, [&](Dialog& d) {
            c.act(d);
            d.clickControl(IDOK);
            // This has to be read while the action runs; after DoModal has returned, the dialog
            // has ended in either case.
            stayed = !d.isEnded();
            // Cancel ends the dialog that the refused Save left open, so the result is IDCANCEL.
            d.clickControl(IDCANCEL);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(messages_.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(SelectFiltersTest, AnUnwritableFileIsReportedAndNothingCountsAsChanged) {
    storeSettings("Name:No\r\n");
    // The failure is set before the dialog opens and hits the write made by Save.
    host::files::injectFailure(searchIni_, host::files::InjectedFailure::ReadOnly);
    catchMessages(1);
    Dialog dialog;
    const int result = run(dialog, [](Dialog& d) {
        d.clickControl(Dialog::IDC_USE_NAME);
        type(d, Dialog::IDC_FILE_NAME, QStringLiteral("Trip"));
        d.clickControl(IDOK);
    });
    // Lifted before the file is read back below.
    host::files::clearInjectedFailures();
    // The dialog still closes with IDOK when the write fails, so a caller learns from
    // settingsChanged, not from the result, that no filter was changed.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.settingsChanged, 0);
    ASSERT_EQ(messages_.texts().size(), 1);
    // Only the start is compared; what follows the break is left open.
    EXPECT_TRUE(messages_.texts()[0].startsWith(QStringLiteral("Unable to save your filters.<p>")));
    EXPECT_EQ(stored(), QByteArray("Name:No\r\n"));
}

TEST_F(SelectFiltersTest, CloseHandsBackNothingAndOnlyItsDriveClosesIt) {
    Dialog dialog;
    dialog.SetPictureTypes(QStringLiteral("jpg"));
    EXPECT_EQ(run(dialog, [](Dialog& d) { d.clickControl(IDCANCEL); }), IDCANCEL);
    // After Cancel the list is the full one, not the "jpg" that was set before. A caller should
    // take the types over only after IDOK.
    EXPECT_EQ(dialog.GetPictureTypes(), QStringLiteral("jpg,gif,bmp,png"));
    EXPECT_EQ(dialog.settingsChanged, 0);

    // F is another drive, and its removal must leave the dialog open; E holds the watched folder.
    for (const char drive : {'F', 'E'}) {
        bool closed = false;
        Dialog watching;
        watching.SetWatchedFolder(QStringLiteral("E:\\"));
        run(watching, [&](Dialog& d) {
            // The mask has one bit for each drive letter starting with A: for E it is 1 << 4,
            // which is 16.
            host::devices::VolumeWatcher::instance().injectForTests(
                host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << (drive - 'A'));
            closed = d.isEnded();
        });
        EXPECT_EQ(closed, drive == 'E') << drive;
    }
}

} // namespace
