// The browser's Manage button: the launcher and the tools it leads to.

#include "CAcquireDlg.h"
#include "CManagePictureFoldersDlg.h"
#include "CManagePicturesDlg.h"
#include "CSelectFiltersDlg.h"
#include "CSmartArchiveDlg.h"
#include "CTransferPicturesDlg.h"
#include "PictureBrowserFixture.h"
#include "devices/VolumeWatcher.h"
#include "scan/FakeSources.h"
#include "system/System.h"

#include <QCheckBox>

namespace {

using namespace browsertest;
using Launcher = CManagePicturesDlg;

// The tests queue the answers for the launcher and for the tool behind it, then click Manage; the
// click returns when both have closed, and the browser's state is checked after it.
class BrowserManageTest : public PictureBrowserTest {
protected:
    // The next launcher picks this tool.
    static void pick(Launcher::Choice tool, std::function<void(Launcher&)> look = {}) {
        // The look callback runs before the tool's button is clicked, because that click ends the
        // launcher and its controls can no longer be inspected as the user saw them.
        ModalScript::expect<Launcher>([tool, look](Launcher& l) {
            if (look)
                look(l);
            l.clickControl(Launcher::ButtonOf(tool));
        });
    }
    // The next Manage opens Manage Picture Folders, renames the folder of a
    // row there and then does what the case needs.
    static void renameInManage(int row, const QString& name,
                               std::function<void(CManagePictureFoldersDlg&)> then) {
        pick(Launcher::Folders);
        // The name dialog opens while the handler for Manage Picture Folders is still running, so
        // its script must be queued before that handler starts.
        ModalScript::expect<CNewPictureNameDlg>([name](CNewPictureNameDlg& n) {
            n.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText(name);
            n.clickControl(IDOK);
        });
        ModalScript::expect<CManagePictureFoldersDlg>([row, then](CManagePictureFoldersDlg& m) {
            m.clickControl(CManagePictureFoldersDlg::IDC_CUSTOMIZE);
            auto* list = m.control<PictureListWidget>(CManagePictureFoldersDlg::IDC_DISPLAY_LIST);
            list->topLevelItem(row)->setSelected(true);
            // Selecting an item in code is not a click, so the signal the dialog would get from
            // the mouse is emitted by hand.
            Q_EMIT list->clickedAnywhere();
            m.clickControl(CManagePictureFoldersDlg::IDC_RENAME);
            // The case decides how the dialog ends; at this point the folder is renamed, but the
            // list of folders has not been saved.
            then(m);
        });
    }
    // Returns the raw bytes, so that line ends and untouched lines can be compared as well.
    QByteArray varnIni() const { return readFile("C:\\Program Files\\Orvane\\Albums\\varn.ini"); }
};

TEST_F(BrowserManageTest, WithAnEmptyCollectionOnlyTheToolsThatNeedNoFoldersAreOffered) {
    folder("D:\\Empty");
    pictures("D:\\Trip", {"t.jpg"});
    // The stored search root is a folder without pictures, so the collection starts empty although
    // D:\Trip has one.
    writeVarnIni("Folder:D:\\Empty");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ASSERT_EQ(folderEntries(b).size(), 0);
        pick(Launcher::Search, [](Launcher& l) {
            // These three work on folders of the collection and are disabled without any; the four
            // below can bring pictures in or change what is searched for.
            for (Launcher::Choice tool : {Launcher::Folders, Launcher::Burn, Launcher::Archive})
                EXPECT_FALSE(l.control(Launcher::ButtonOf(tool))->isEnabled()) << tool;
            for (Launcher::Choice tool :
                 {Launcher::Search, Launcher::Transfer, Launcher::Acquire, Launcher::Filters})
                EXPECT_TRUE(l.control(Launcher::ButtonOf(tool))->isEnabled()) << tool;
        });
        // The picker's answer becomes the new search root, and its pictures show that Search
        // filled the empty collection.
        ModalScript::answerPicker({"D:\\Trip"});
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
        EXPECT_EQ(rows(b), QStringList{"t.jpg"});

        // A transfer that changed nothing leaves the browser as it is.
        pick(Launcher::Transfer);
        ModalScript::expect<CTransferPicturesDlg>([](CTransferPicturesDlg& t) {
            // Opened from Manage, the transfer has no source folder yet, in contrast to one
            // started for an inserted card.
            EXPECT_EQ(t.watchedFolder(), QString());
            t.clickControl(CTransferPicturesDlg::IDC_CLOSE);
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Trip"});
    });
}

TEST_F(BrowserManageTest, TransferAndAcquireHandTheirDestinationToTheCollection) {
    // The default destination is named after the current date, so the clock is fixed to make its
    // path known.
    host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 0)));
    const QString dated = "C:\\My Documents\\My Pictures\\07-04-2005";
    pictures("D:\\Trip", {"t.jpg"});
    pictures("D:\\Card", {"c1.jpg", "c2.jpg"});
    // Stands in for real scanners and cameras, so that Acquire can open on a machine that has
    // none.
    host::scan::setSourcesForTests(std::make_shared<host::scan::FakeSources>());
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ASSERT_EQ(folderEntries(b), (QStringList{"D:\\Card", "D:\\Trip"}));
        pick(Launcher::Transfer);
        ModalScript::expect<CTransferPicturesDlg>([](CTransferPicturesDlg& t) {
            // The source is picked inside the transfer dialog, and the message page and the
            // question that follow its Transfer button are scripted just before that click.
            ModalScript::answerPicker({"D:\\Card"});
            t.clickControl(CTransferPicturesDlg::IDC_GET_PICTURES);
            catchMessagePage([](const QByteArray&) {});
            ModalScript::answerMessage(IDYES);
            t.clickControl(CTransferPicturesDlg::IDC_TRANSFER);
        });
        b.clickControl(Browser::IDC_MANAGE);
        // The destination is added at the end instead of being sorted in, without a new search: it
        // lies on C:, outside the D: search root.
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Card", "D:\\Trip", dated}));
        // The bookmark moves to the new folder, which is why its rows are the ones shown next.
        EXPECT_EQ(b.GetViewerSettings().bookmark, dated);
        EXPECT_EQ(rows(b), (QStringList{"c1.jpg", "c2.jpg"}));

        // An acquisition that took nothing leaves the browser as it is.
        pick(Launcher::Acquire);
        catchMessagePage([](const QByteArray&) {});
        ModalScript::expect<CAcquireDlg>([](CAcquireDlg& a) {
            // Acquire proposes the same dated folder as the transfer did. The handler takes no
            // picture, so the collection stays at three folders.
            EXPECT_EQ(a.GetDestinationFolder(), "C:\\My Documents\\My Pictures\\07-04-2005");
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(folderEntries(b).size(), 3);
    });
    // The sources are global to the process; the reset keeps the fake ones out of later tests.
    host::scan::setSourcesForTests(nullptr);
}

TEST_F(BrowserManageTest, ArchiveTakesEveryFolderOfTheBox) {
    host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 0)));
    pictures("D:\\A", {"a.jpg"});
    // Both folders hold an a.jpg on purpose, so that the archive has two files of the same name to
    // keep apart.
    pictures("D:\\B", {"a.jpg", "b.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        pick(Launcher::Archive);
        ModalScript::expect<CSmartArchiveDlg>([](CSmartArchiveDlg& a) {
            // The dialog watches the search root and not a single folder, while its count covers
            // both entries of the folder box.
            EXPECT_EQ(a.watchedFolder(), "D:\\");
            EXPECT_EQ(a.folderCount, 2);
            ModalScript::answerMessage(IDYES);
            a.clickControl(CSmartArchiveDlg::IDC_ARCHIVE);
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\A", "D:\\B"}));
    });
    const QString archive = "C:\\Orvane Archive\\07-04-2005";
    QStringList names;
    for (const auto& entry : host::files::listFolder(archive).entries)
        names << entry.name;
    // One running number goes through all folders, so the two a.jpg become 1_a.jpg and 2_a.jpg
    // instead of one overwriting the other. The log lies beside them.
    EXPECT_EQ(names, (QStringList{"1_a.jpg", "2_a.jpg", "3_b.jpg", "Log.txt"}));
}

TEST_F(BrowserManageTest, AChangedFilterRebuildsTheCollectionAndAnUnchangedOneDoesNot) {
    pictures("D:\\Big", {"big.jpg"}, QSize(900, 900));
    pictures("D:\\Small", {"small.jpg"}, QSize(4, 4));
    // The content is not an image. The file can pass only where its name is enough, as it does at
    // the end of this test when the size filter is off.
    writeFile("D:\\Gifs\\anim.gif", "a gif by its name");
    writeVarnIni("Folder:D:\\Small\r\nFilter:jpg,gif,bmp,png");
    Browser browser(storedSettings, knownDrives);
    {
        // The settings are fetched, changed in one field and set again, so the other fields keep
        // their values.
        ViewerSettings settings = browser.GetViewerSettings();
        settings.filter = "jpg,gif,bmp,png";
        browser.SetViewerSettings(settings);
    }
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Small"});
        const QByteArray before = varnIni();

        // Save with nothing changed.
        pick(Launcher::Filters);
        ModalScript::expect<CSelectFiltersDlg>([](CSelectFiltersDlg& f) {
            EXPECT_EQ(f.watchedFolder(), "D:\\Small");
            f.clickControl(IDOK);
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Small"});
        // Saving an unchanged filter must leave varn.ini the same to the byte, and the search root
        // stays at D:\Small.
        EXPECT_EQ(varnIni(), before);

        // The same type list, a size filter: the whole drive is searched again.
        pick(Launcher::Filters);
        ModalScript::expect<CSelectFiltersDlg>([](CSelectFiltersDlg& f) {
            f.clickControl(CSelectFiltersDlg::IDC_USE_SIZE);
            auto* size = f.control<QLineEdit>(CSelectFiltersDlg::IDC_SIZE);
            size->setText("1");
            // Neither setText nor setCurrentIndex further down emits the signal that stands for a
            // user's edit, so the tests send it themselves; otherwise the dialog would not learn
            // of the change.
            Q_EMIT size->textEdited("1");
            f.clickControl(IDOK);
        });
        b.clickControl(Browser::IDC_MANAGE);
        // Only the 900 x 900 picture passes the size filter; the 4 x 4 one falls out, and with it
        // the folder that was shown until now.
        EXPECT_EQ(folderEntries(b), QStringList{"D:\\Big"});
        // The search root widens from D:\Small to the whole drive in the browser's settings only;
        // varn.ini keeps the folder it had.
        EXPECT_EQ(b.GetViewerSettings().folder, "D:\\");
        EXPECT_TRUE(varnIni().contains("Folder:D:\\Small\r\n"));
        EXPECT_TRUE(varnIni().contains("Filter:jpg,gif,bmp,png\r\n"));

        // Another type list: varn.ini and the title follow.
        pick(Launcher::Filters);
        ModalScript::expect<CSelectFiltersDlg>([](CSelectFiltersDlg& f) {
            // The size filter is still on from the last visit, so this second click turns it off.
            // That brings D:\Small back and lets the gif in.
            f.clickControl(CSelectFiltersDlg::IDC_USE_SIZE);
            auto* types = f.control<QComboBox>(CSelectFiltersDlg::IDC_TYPES);
            // Entry 4 of the type list is the one that yields the jpg,gif filter checked below.
            types->setCurrentIndex(4);
            Q_EMIT types->activated(4);
            f.clickControl(IDOK);
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(b.GetViewerSettings().filter, "jpg,gif");
        EXPECT_TRUE(b.windowTitle().startsWith("All Pictures - current filter: jpg,gif     F1"));
        EXPECT_TRUE(varnIni().contains("\r\nFilter:jpg,gif\r\n"));
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Big", "D:\\Gifs", "D:\\Small"}));
    });
}

TEST_F(BrowserManageTest, SavedFoldersBecomeTheCollectionAndView) {
    pictures("D:\\A", {"a.jpg"});
    pictures("D:\\B", {"b.jpg"});
    pictures("D:\\C", {"c.jpg"});
    Browser browser(storedSettings, knownDrives);
    {
        ViewerSettings settings = browser.GetViewerSettings();
        // D:\B is bookmarked so that the test can tell whether the shown folder survives when the
        // list around it is reordered.
        settings.bookmark = "D:\\B";
        browser.SetViewerSettings(settings);
    }
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\A", "D:\\B", "D:\\C"}));
        pick(Launcher::Folders);
        ModalScript::expect<CManagePictureFoldersDlg>([](CManagePictureFoldersDlg& m) {
            EXPECT_FALSE(m.GetCustomize());
            m.clickControl(CManagePictureFoldersDlg::IDC_CUSTOMIZE);
            auto* list = m.control<PictureListWidget>(CManagePictureFoldersDlg::IDC_DISPLAY_LIST);
            list->topLevelItem(0)->setSelected(true);
            Q_EMIT list->clickedAnywhere();
            // From A, B, C the first row is excluded, which leaves B and C. Move Down then works
            // without a new selection and puts B below C, so the saved order is C, B.
            m.clickControl(CManagePictureFoldersDlg::IDC_EXCLUDE_FOLDER);
            m.clickControl(CManagePictureFoldersDlg::IDC_MOVE_DOWN);
            m.clickControl(IDOK);
        });
        b.clickControl(Browser::IDC_MANAGE);
        // Saving a custom list turns the view on, and from then on the entries come from the view
        // list instead of from the search.
        EXPECT_EQ(b.GetViewerSettings().view, "Yes");
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\C", "D:\\B"}));
        EXPECT_EQ(*viewlist::read(), (QStringList{"D:\\C", "D:\\B"}));
        // The bookmark is kept by path and not by position: D:\B is still shown, although it is
        // now the second entry.
        EXPECT_EQ(b.GetViewerSettings().bookmark, "D:\\B");
        EXPECT_EQ(rows(b), QStringList{"b.jpg"});
        // The folders of the last search still go back to the main window.
        EXPECT_EQ(b.folderList, (QStringList{"D:\\A", "D:\\B", "D:\\C"}));

        // Restore All Folders searches the search root again.
        pick(Launcher::Folders);
        ModalScript::expect<CManagePictureFoldersDlg>([](CManagePictureFoldersDlg& m) {
            EXPECT_TRUE(m.GetCustomize());
            ModalScript::answerMessage(IDYES);
            m.clickControl(CManagePictureFoldersDlg::IDC_RESTORE);
        });
        b.clickControl(Browser::IDC_MANAGE);
        // Restoring turns the view off again, and the search brings back D:\A, which had been
        // excluded.
        EXPECT_EQ(b.GetViewerSettings().view, "No");
        EXPECT_EQ(folderEntries(b), (QStringList{"D:\\A", "D:\\B", "D:\\C"}));
    });
}

TEST_F(BrowserManageTest, ARenamedFolderKeepsItsKeywordsAndItsPlaces) {
    pictures("D:\\Trip", {"beach.jpg"});
    pictures("D:\\Trip\\Day1", {"dunes.jpg"});
    pictures("D:\\Pets", {"cat.jpg"});
    // The view list names the folder about to be renamed although the view is off, so the test can
    // see that the stored list follows a rename too.
    ASSERT_TRUE(viewlist::write({"D:\\Pets", "D:\\Trip\\Day1"}).ok());
    {
        // The block ends the browser's life before keywords.ini is read at the end of the test.
        Browser browser(storedSettings, knownDrives);
        {
            ViewerSettings settings = browser.GetViewerSettings();
            settings.bookmark = "D:\\Trip\\Day1";
            browser.SetViewerSettings(settings);
        }
        run(browser, [&](Browser& b) {
            EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Pets", "D:\\Trip", "D:\\Trip\\Day1"}));
            // The keyword is stored under the picture's full path, so each rename of a folder
            // above it has to rewrite that path.
            b.pictureFilter().keywordStore.SetKeyword("D:\\Trip\\Day1\\dunes.jpg", "sand");
            // The drive goes before the list was saved.
            renameInManage(2, "Sahara", [](CManagePictureFoldersDlg&) {
                host::devices::VolumeWatcher::instance().injectForTests(
                    host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << ('D' - 'A'));
            });
            // The browser hears of it too once Manage is done: its search root
            // was that drive's. Asked for another place, the user cancels.
            messages.expect();
            // An empty answer cancels the picker, so the browser goes on with the search root and
            // the entries it has.
            ModalScript::answerPicker({});
            b.clickControl(Browser::IDC_MANAGE);
            EXPECT_EQ(messages.texts(), QStringList{"D:\\ is no longer available.    "});
            // The rename took place on disk, so the entry, the bookmark and the view list all
            // carry the new name, even though the list was never saved and the view is still off.
            EXPECT_EQ(folderEntries(b), (QStringList{"D:\\Pets", "D:\\Trip", "D:\\Trip\\Sahara"}));
            EXPECT_EQ(b.GetViewerSettings().view, "No");
            EXPECT_EQ(b.GetViewerSettings().bookmark, "D:\\Trip\\Sahara");
            EXPECT_EQ(rows(b), QStringList{"dunes.jpg"});
            EXPECT_EQ(*viewlist::read(), (QStringList{"D:\\Pets", "D:\\Trip\\Sahara"}));

            // A rename saved with Close: the search root below it follows too.
            {
                ViewerSettings settings = b.GetViewerSettings();
                settings.folder = "D:\\Trip";
                b.SetViewerSettings(settings);
            }
            // Row 1 is D:\Trip, the parent of Sahara. The new name must reach every stored path
            // that starts with it: the search root, the child folder, the bookmark and the
            // keywords.
            renameInManage(1, "Voyage",
                           [](CManagePictureFoldersDlg& m) { m.clickControl(IDCANCEL); });
            b.clickControl(Browser::IDC_MANAGE);
            EXPECT_EQ(b.GetViewerSettings().folder, "D:\\Voyage");
            EXPECT_EQ(b.GetViewerSettings().view, "Yes");
            EXPECT_EQ(folderEntries(b),
                      (QStringList{"D:\\Pets", "D:\\Voyage", "D:\\Voyage\\Sahara"}));
            EXPECT_EQ(b.GetViewerSettings().bookmark, "D:\\Voyage\\Sahara");
            EXPECT_EQ(rows(b), QStringList{"dunes.jpg"});
            b.OnCancel();
        });
        // The folders handed back when the browser ends carry the new names as well, so their
        // reader is not sent to paths that are gone.
        EXPECT_EQ(browser.folderList,
                  (QStringList{"D:\\Pets", "D:\\Voyage", "D:\\Voyage\\Sahara"}));
    }
    const QByteArray keywords = readFile("C:\\Program Files\\Orvane\\Albums\\keywords.ini");
    // The path went from Trip\Day1 over Trip\Sahara to Voyage\Sahara, and just one entry is left,
    // with none under the earlier names.
    EXPECT_EQ(keywords, QByteArray("File:D:\\Voyage\\Sahara\\dunes.jpg\r\nKeyword:sand\r\n"));
}

TEST_F(BrowserManageTest, BurnHandsTheShownFolderToTheWizardWhileTheBurningFlagIsSet) {
    pictures("D:\\Trip", {"t.jpg"});
    writeVarnIni("Folder:D:\\Trip");
    Browser browser(storedSettings, knownDrives);
    QStringList burned;
    bool burningMeanwhile = false;
    // Takes the place of the wizard and samples the burning flag from inside the call, the only
    // time it should be set.
    browser.burnFolder = [&](QWidget* owner, const QString& folder) {
        EXPECT_EQ(owner, &browser);
        burned << folder;
        burningMeanwhile = browser.burning;
    };
    run(browser, [&](Browser& b) {
        EXPECT_FALSE(b.burning);
        pick(Launcher::Burn);
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_EQ(burned, QStringList{"D:\\Trip"});
        EXPECT_TRUE(burningMeanwhile);
        // The flag must be cleared on return; left set, it would keep silencing the questions
        // about drives.
        EXPECT_FALSE(b.burning);

        // With no folder shown there is nothing to burn.
        b.control<QComboBox>(Browser::IDC_FOLDER)->setCurrentIndex(-1);
        pick(Launcher::Burn);
        b.clickControl(Browser::IDC_MANAGE);
        // The count stays at one because the hook is not called at all, rather than being called
        // with an empty folder.
        EXPECT_EQ(burned.size(), 1);
    });
}

TEST_F(BrowserManageTest, ArchivesBurnHandsTheArchiveFolderToTheSameWizardOverTheArchive) {
    host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 0)));
    pictures("D:\\A", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    QStringList burned;
    QWidget* burnedOver = nullptr;
    bool burningMeanwhile = false;
    // The hook is the one the launcher's Burn uses; the owner is noted because this time it must
    // be the archive dialog and not the browser.
    browser.burnFolder = [&](QWidget* owner, const QString& folder) {
        burned << folder;
        burnedOver = owner;
        burningMeanwhile = browser.burning;
    };
    run(browser, [&](Browser& b) {
        pick(Launcher::Archive);
        ModalScript::expect<CSmartArchiveDlg>([&](CSmartArchiveDlg& a) {
            ModalScript::answerMessage(IDYES);
            a.clickControl(CSmartArchiveDlg::IDC_ARCHIVE);
            // Archive comes first, since it creates the folder that Burn then hands on.
            a.clickControl(CSmartArchiveDlg::IDC_BURN);
            // Checked inside the handler, while the dialog still exists and its address means
            // something.
            EXPECT_EQ(burnedOver, &a);
        });
        b.clickControl(Browser::IDC_MANAGE);
        EXPECT_FALSE(b.burning);
    });
    // The wizard gets the dated archive folder and not D:\A, the folder the browser is showing.
    EXPECT_EQ(burned, QStringList{"C:\\Orvane Archive\\07-04-2005"});
    EXPECT_TRUE(burningMeanwhile);
}

} // namespace
