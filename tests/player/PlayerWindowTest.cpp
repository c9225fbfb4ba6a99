/*
 * Drives the player's dialogs inside the test process: a test packs an album, queues with
 * ModalScript what is to happen in each dialog, then calls DoModal or CAlbumPlayerApp::Run. An
 * answer has to be queued before the key or click that opens its dialog, because that call does
 * not return until the dialog has closed. Results are read from the window's state, from the pages
 * it writes to disk and, once it has gone, from what is left there.
 */
#include "AlbumFixture.h"
#include "AlbumPassword.h"
#include "CAboutDlg.h"
#include "CAdjustVolumeDlg.h"
#include "CAlbumPasswordDlg.h"
#include "CAlbumPlayerApp.h"
#include "CAlbumPlayerDlg.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CPageNavigationDlg.h"
#include "CResizePictureDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CWebBrowser2.h"
#include "ScreenReader.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "system/Instances.h"
#include "system/System.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>

using host::ui::ModalScript;
using Button = CAlbumPlayerDlg::Button;

namespace {

// Pages of an ordinary album go here. An album running as a screensaver writes to the system32
// folder instead, so page() does not see those.
const QString work = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// Keeps what must outlive a window: the folder it unpacked to, so that a test can look for
// leftovers, and the text of its message boxes. GoogleTest makes a new fixture for each test, but
// a test that loops over cases has to clear messages itself.
class PlayerWindowTest : public AlbumTest {
protected:
    // Runs the player window on the album; the action runs once it has
    // loaded. Returns the window's exit code.
    int play(const std::function<void(CAlbumPlayerDlg&)>& action) {
        CAlbumPlayerDlg window;
        window.SetContainerPath(albumPath);
        // The script captures by reference, which holds because it runs inside the DoModal below.
        // An action need not press Exit: several tests leave the window open and rely on the
        // script to close it.
        ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
            // Stored before the action runs, as actions compare page text with it, and kept for
            // the checks after play() has returned, when the window no longer exists.
            folder = w.extractFolder();
            action(w);
        });
        window.DoModal();
        return window.exitCode();
    }
    // Queues an answer for one message box and keeps the text of its page, read while the box is
    // still open. Call it once for each message expected, before the step that brings it up.
    void expectMessage() {
        ModalScript::expect<CHtmlMessageDlg>([this](CHtmlMessageDlg& box) {
            messages << QString::fromUtf8(readFile(box.GetPageFile()));
        });
    }
    static void press(CAlbumPlayerDlg& w, Qt::Key key) { QTest::keyClick(w.browser(), key); }
    static QString label(CAlbumPlayerDlg& w, int id) { return w.control<QLabel>(id)->text(); }
    QString page() const { return QString::fromUtf8(readFile(work + "page.htm")); }

    QString folder;
    QStringList messages;
};

} // namespace

TEST_F(PlayerWindowTest, AlbumWithoutPasswordOpensOnItsFirstPage) {
    makeAlbum(pictureFiles(3));
    // Indexes 0 to 2 stand for pages 1 to 3. Right stops at the last page, while Down goes from
    // there to the first page and Up from the first to the last.
    const int code = play([&](CAlbumPlayerDlg& w) {
        EXPECT_EQ(w.pageCount(), 3);
        EXPECT_EQ(w.currentIndex(), 0);
        EXPECT_TRUE(page().contains(folder + "\\p1.jpg"));
        EXPECT_TRUE(page().contains(u"Picture 1"));
        EXPECT_EQ(label(w, CAlbumPlayerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 3"));
        EXPECT_FALSE(w.button(Button::First)->isEnabled());
        EXPECT_FALSE(w.button(Button::Previous)->isEnabled());
        EXPECT_TRUE(w.button(Button::Next)->isEnabled());
        press(w, Qt::Key_Right);
        press(w, Qt::Key_Right);
        EXPECT_EQ(w.currentIndex(), 2);
        EXPECT_TRUE(page().contains(folder + "\\p3.jpg"));
        EXPECT_FALSE(w.button(Button::Last)->isEnabled());
        press(w, Qt::Key_Right); // nothing after the last page
        EXPECT_EQ(w.currentIndex(), 2);
        press(w, Qt::Key_Down);
        EXPECT_EQ(w.currentIndex(), 0);
        press(w, Qt::Key_Up);
        EXPECT_EQ(w.currentIndex(), 2);
        press(w, Qt::Key_Escape); // no slide show: back to the first page
        EXPECT_EQ(w.currentIndex(), 0);
        EXPECT_FALSE(w.isEnded());
        w.clickControl(1011); // Exit
    });
    EXPECT_EQ(code, 0);
    // The folder was noted while the album played; by now the unpacked pictures and both pages
    // must be gone.
    EXPECT_FALSE(QFileInfo::exists(linuxPath(folder)));
    EXPECT_FALSE(host::files::exists(work + "page.htm"));
    EXPECT_FALSE(host::files::exists(work + "album.htm"));
}

// Screen readers and keyboard users find each button of the row by the
// words of its tool tip.
TEST_F(PlayerWindowTest, EveryButtonOfTheRowHasItsName) {
    makeAlbum(pictureFiles(2));
    play([&](CAlbumPlayerDlg& w) {
        const struct {
            Button button;
            const char* name;
        } cases[] = {
            {Button::Resize, "Resize Picture"},
            {Button::SlideShow, "Slide Show"},
            {Button::Print, "Print"},
            {Button::Help, "Help"},
            {Button::First, "First Picture"},
            {Button::Previous, "Previous Picture"},
            {Button::Next, "Next Picture"},
            {Button::Last, "Last Picture"},
            {Button::Minimize, "Minimize Program"},
            {Button::Exit, "Close Program"},
        };
        // A button added to the row without a line in the table stops the build here, so it cannot
        // go in without its name being tested.
        static_assert(std::size(cases) == CAlbumPlayerDlg::buttonCount);
        for (const auto& c : cases)
            EXPECT_EQ(accessibleNameOf(w.button(c.button)), QLatin1String(c.name));
        w.clickControl(1011);
    });
}

// A screen reader knows the caption-less window by its caption from the
// moment it shows, though its title comes only once the album has loaded:
// while the password is asked, and while the album plays.
TEST_F(PlayerWindowTest, TheWindowIsKnownByItsCaptionFromTheStart) {
    QStringList files = pictureFiles(1);
    files << writeFile(source + "password.ini", makePasswordRecord("sesame42").toUtf8());
    makeAlbum(files);
    // Built by hand rather than through play(), because the name is needed while the password
    // dialog is open, before the window's own script runs.
    CAlbumPlayerDlg window;
    window.SetContainerPath(albumPath);
    QString whileAsked;
    ModalScript::expect<CAlbumPasswordDlg>([&](CAlbumPasswordDlg& d) {
        whileAsked = accessibleNameOf(&window);
        d.edit()->setText(QStringLiteral("sesame42"));
        d.clickControl(host::ui::IDOK);
    });
    QString whilePlaying;
    ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
        whilePlaying = accessibleNameOf(&w);
        w.clickControl(1011);
    });
    window.DoModal();
    EXPECT_EQ(whileAsked, QStringLiteral("Orvane"));
    EXPECT_EQ(whilePlaying, QStringLiteral("Orvane"));
}

TEST_F(PlayerWindowTest, KeysWithOnePage) {
    makeAlbum(pictureFiles(1));
    play([&](CAlbumPlayerDlg& w) {
        // No dialog may open: the modal script fails the test on any.
        for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_Left, Qt::Key_Right,
                            Qt::Key_Up, Qt::Key_Down})
            press(w, key);
        // With a single page these keys change nothing: captions stay on, though F7 switches them
        // off in a larger album. The slide show button is disabled, but resizing stays available.
        EXPECT_EQ(w.currentIndex(), 0);
        EXPECT_TRUE(w.captionsOn());
        EXPECT_FALSE(w.slideShow().running());
        EXPECT_EQ(label(w, CAlbumPlayerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 1"));
        EXPECT_FALSE(w.button(Button::SlideShow)->isEnabled());
        EXPECT_TRUE(w.button(Button::Resize)->isEnabled());
        press(w, Qt::Key_F2);
        EXPECT_TRUE(w.isFullScreen());
        EXPECT_FALSE(w.button(Button::Exit)->isVisible());
        press(w, Qt::Key_F2);
        EXPECT_FALSE(w.isFullScreen());
        // F5 without music brings up a message, so an answer has to be waiting. None pending
        // afterwards proves that the box did open.
        ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        press(w, Qt::Key_F5); // no music
        EXPECT_EQ(ModalScript::pendingAnswers(), 0);
    });
}

TEST_F(PlayerWindowTest, WindowMenuOpensTheAboutBox) {
    makeAlbum(pictureFiles(2));
    play([&](CAlbumPlayerDlg& w) {
        // Alt+Space opens the window menu; its one item opens the box.
        QStringList items;
        // The menu runs its own event loop inside the keyClick below, so the timer is set first
        // and fires once that loop turns. The reference to items stays valid because keyClick has
        // not returned by then.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                items << action->text();
            menu->setActiveAction(menu->actions().value(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        int opened = 0;
        ModalScript::expect<CAboutDlg>([&opened](CAboutDlg& about) {
            ++opened;
            EXPECT_EQ(about.windowTitle(), QStringLiteral("About Orvane Player"));
            // The box's labels are found by their object name, which is the control id written as
            // a number. The product label must hold text.
            EXPECT_FALSE(about.findChild<QLabel*>(QString::number(CAboutDlg::IDC_PRODUCT))
                             ->text()
                             .isEmpty());
            EXPECT_EQ(about.findChild<QLabel*>(QString::number(CAboutDlg::IDC_NOTICE)), nullptr);
        });
        QTest::keyClick(w.browser(), Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(items, QStringList{QStringLiteral("&About Orvane")});
        EXPECT_EQ(opened, 1);
        // Space alone is not the menu's key; other window commands do nothing.
        press(w, Qt::Key_Space);
        w.OnSysCommand(15);
        w.OnSysCommand(32);
        EXPECT_EQ(ModalScript::pendingAnswers(), 0);
        EXPECT_EQ(w.currentIndex(), 0);
    });
}

TEST_F(PlayerWindowTest, WrongPasswordEndsTheWindowWithItsCode) {
    QStringList files = pictureFiles(1);
    files << writeFile(source + "password.ini", makePasswordRecord("sesame42").toUtf8());
    makeAlbum(files);
    ModalScript::expect<CAlbumPasswordDlg>([](CAlbumPasswordDlg& d) {
        d.edit()->setText(QStringLiteral("sesame41"));
        d.clickControl(host::ui::IDOK);
    });
    expectMessage();
    CAlbumPlayerDlg window;
    window.SetContainerPath(albumPath);
    window.DoModal();
    EXPECT_EQ(window.exitCode(), 3);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"Password is not correct."));
    // No script ran to note the folder, so the whole temp folder is searched: a refused password
    // must leave nothing unpacked.
    EXPECT_TRUE(
        QDir(linuxPath(host::system::tempPath())).entryList({"album*"}, QDir::Dirs).isEmpty());
}

TEST_F(PlayerWindowTest, DialogsChoosePagesAndSizes) {
    makeAlbum(pictureFiles(12));
    play([&](CAlbumPlayerDlg& w) {
        // Entry 6 is "Page 7": the list counts from 0 as currentIndex does, while labels and file
        // names count from 1, so p7.jpg is the picture shown.
        ModalScript::expect<CPageNavigationDlg>([](CPageNavigationDlg& d) {
            ASSERT_EQ(d.list()->count(), 12);
            EXPECT_EQ(d.list()->itemText(0), QStringLiteral("Page 1"));
            EXPECT_EQ(d.list()->itemText(11), QStringLiteral("Page 12"));
            d.list()->setCurrentIndex(6);
            d.clickControl(host::ui::IDOK);
        });
        press(w, Qt::Key_F8);
        EXPECT_EQ(w.currentIndex(), 6);
        EXPECT_TRUE(page().contains(u"p7.jpg"));

        // Entry 12 of the 30 sizes stands for 130%. The second visit must open on that size, and
        // its restore button brings 100 back without OK.
        ModalScript::expect<CResizePictureDlg>([](CResizePictureDlg& d) {
            EXPECT_EQ(d.list()->count(), 30);
            d.list()->setCurrentIndex(12);
            d.clickControl(host::ui::IDOK);
        });
        w.clickControl(1040);
        EXPECT_EQ(w.zoom(), 130);
        EXPECT_EQ(label(w, CAlbumPlayerDlg::IDC_SIZE_LABEL), QStringLiteral("image size 130%"));
        ModalScript::expect<CResizePictureDlg>([](CResizePictureDlg& d) {
            EXPECT_EQ(d.list()->currentText(), QStringLiteral("130%"));
            d.clickControl(CResizePictureDlg::IDC_RESTORE);
        });
        w.clickControl(1040);
        EXPECT_EQ(w.zoom(), 100);

        ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        press(w, Qt::Key_F7);
        EXPECT_FALSE(w.captionsOn());
        EXPECT_FALSE(page().contains(u"Picture 7"));

        // F6 opens the settings and then a message, so both answers are queued before the key. The
        // show then starts from the first page, not from page 7 where the album stood.
        ModalScript::expect<CSlideShowSettingsDlg>(
            [](CSlideShowSettingsDlg& d) { d.clickControl(host::ui::IDOK); });
        ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        press(w, Qt::Key_F6);
        EXPECT_TRUE(w.slideShow().running());
        EXPECT_TRUE(w.isFullScreen());
        EXPECT_EQ(w.currentIndex(), 0);
        // The timer's handler is called directly, so the test need not wait out an interval.
        w.OnTimer();
        EXPECT_EQ(w.currentIndex(), 1);
        press(w, Qt::Key_Right); // swallowed while it runs
        EXPECT_EQ(w.currentIndex(), 1);
        press(w, Qt::Key_Escape);
        EXPECT_FALSE(w.slideShow().running());
        EXPECT_FALSE(w.isFullScreen());
        EXPECT_EQ(w.currentIndex(), 0);
    });
}

TEST_F(PlayerWindowTest, PasswordEntryRules) {
    // A blank entry is refused and the box emptied; 50 characters are the longest accepted. The
    // message is null where no box may appear.
    struct Case {
        QString entry;
        bool accepted;
        const char* message;
    } cases[] = {
        {QStringLiteral("   "), false, "Please enter password first."},
        {QString(50, u'a'), true, nullptr},
        {QString(51, u'a'), false, "Password is too long. Max size is 50 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.size());
        messages.clear();
        CAlbumPasswordDlg dialog;
        ModalScript::expect<CAlbumPasswordDlg>([&](CAlbumPasswordDlg& d) {
            d.edit()->setText(c.entry);
            // Queued only for a refused entry: an accepted one opens no box, and the answer would
            // be left waiting after the case.
            if (c.message)
                expectMessage();
            d.clickControl(host::ui::IDOK);
            if (!c.accepted) {
                EXPECT_FALSE(d.isEnded());
                if (c.entry.trimmed().isEmpty()) {
                    EXPECT_TRUE(d.edit()->text().isEmpty());
                }
            }
        });
        // A refused entry leaves the dialog open with its password still empty. The script then
        // ends without closing it, and the dialog comes back as cancelled, hence IDCANCEL.
        EXPECT_EQ(dialog.DoModal(), c.accepted ? host::ui::IDOK : host::ui::IDCANCEL);
        EXPECT_EQ(dialog.password, c.accepted ? c.entry : QString());
        if (c.message) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message)));
        }
    }
    // Typing stops at the fifty characters the box takes.
    CAlbumPasswordDlg typed;
    // The setText above can put 51 characters in the box, which is what the length check on OK
    // catches. Typed keys are cut off at 50, so the same OK accepts them.
    ModalScript::expect<CAlbumPasswordDlg>([](CAlbumPasswordDlg& d) {
        QTest::keyClicks(d.edit(), QString(51, u'a'));
        d.clickControl(host::ui::IDOK);
    });
    EXPECT_EQ(typed.DoModal(), host::ui::IDOK);
    EXPECT_EQ(typed.password, QString(50, u'a'));
}

TEST_F(PlayerWindowTest, ScreensaverSettingsMode) {
    const QString ini = QStringLiteral("C:\\WINDOWS\\system32\\screensaver.ini");
    // The first run cancels, and the file must keep 45; the second confirms 12, and the file
    // follows. The switch is taken with a slash or a dash, and with a number after a colon.
    writeFile(ini, "Seconds:45");
    CAlbumPlayerApp app;
    ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& d) {
        EXPECT_EQ(d.seconds, 45);
        d.clickControl(host::ui::IDCANCEL);
    });
    EXPECT_EQ(app.Run({"beach.scr", "/c"}), 0);
    EXPECT_EQ(readFile(ini), QByteArray("Seconds:45"));
    ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& d) {
        d.spin()->SetPos(12);
        d.clickControl(host::ui::IDOK);
    });
    EXPECT_EQ(app.Run({"beach.scr", "-c:1234"}), 0);
    EXPECT_EQ(readFile(ini), QByteArray("Seconds:12"));
    EXPECT_EQ(app.Run({"beach.scr", "/a"}), 0);
    EXPECT_FALSE(host::system::screensaverRunning());
}

TEST_F(PlayerWindowTest, ScreensaverRunSetsAndResetsTheFlag) {
    makeAlbum(pictureFiles(2, "Screensaver:YES\r\n"));
    CAlbumPlayerApp app;
    app.SetContainerPath(albumPath);
    // The flag is up only while Run is at work, so it is read inside the script and checked after
    // Run has returned.
    bool runningMeanwhile = false;
    ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
        runningMeanwhile = host::system::screensaverRunning();
        folder = w.extractFolder();
        EXPECT_TRUE(w.slideShow().running());
        // A screensaver's page goes to the system folder.
        EXPECT_EQ(w.pageFolder(), QStringLiteral("C:\\WINDOWS\\system32\\"));
        QTest::keyClick(&w, Qt::Key_Escape); // ends it, as a dialog's Cancel
        EXPECT_TRUE(w.isEnded());
    });
    EXPECT_EQ(app.Run({"beach.scr", "/s"}), 0);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(host::system::screensaverRunning());
    EXPECT_FALSE(QFileInfo::exists(linuxPath(folder)));
}

// Started as the desktop's screensaver, an album ends as soon as someone is
// back: any key, any click anywhere on it, the mouse moved more than a few
// pixels; a twitch of the mouse does not end it.
TEST_F(PlayerWindowTest, AScreensaverRunEndsOnAnyInput) {
    makeAlbum(pictureFiles(2, "Screensaver:YES\r\n"));
    // One album serves all the cases; each run unpacks it again and sets folder anew. The inputs
    // are lambdas without captures, because the table holds plain function pointers.
    struct Case {
        const char* name;
        void (*input)(CAlbumPlayerDlg&);
    } cases[] = {
        {"a letter", [](CAlbumPlayerDlg& w) { QTest::keyClick(w.browser(), Qt::Key_A); }},
        {"the space bar", [](CAlbumPlayerDlg& w) { QTest::keyClick(&w, Qt::Key_Space); }},
        {"a click on the page",
         [](CAlbumPlayerDlg& w) { QTest::mouseClick(w.browser(), Qt::LeftButton); }},
        {"a middle click", [](CAlbumPlayerDlg& w) { QTest::mouseClick(&w, Qt::MiddleButton); }},
        {"the mouse moved away",
         [](CAlbumPlayerDlg& w) {
             // The real pointer does not move here, so the events carry positions measured from
             // where it stands: 2 across and 1 down must be ignored, 40 across must end the run.
             // sendEvent delivers at once, so isEnded can be asked right after it.
             const QPoint from = QCursor::pos();
             QMouseEvent twitch(QEvent::MouseMove, QPointF(1, 1), QPointF(from + QPoint(2, 1)),
                                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(w.browser(), &twitch);
             EXPECT_FALSE(w.isEnded()); // a twitch is nobody back
             QMouseEvent moved(QEvent::MouseMove, QPointF(40, 1), QPointF(from + QPoint(40, 0)),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(w.browser(), &moved);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlbumPlayerApp app;
        app.SetContainerPath(albumPath);
        ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
            folder = w.extractFolder();
            ASSERT_TRUE(w.slideShow().running());
            c.input(w);
            EXPECT_TRUE(w.isEnded());
        });
        EXPECT_EQ(app.Run({"beach.scr", "/s"}), 0);
        EXPECT_FALSE(QFileInfo::exists(linuxPath(folder)));
        // Its pages go with it, from the system folder too.
        EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\WINDOWS\\system32\\page.htm")));
    }
}

// The album player and Varn share the work folder and the names of their
// pages: the player removes those it wrote, never one Varn wrote.
TEST_F(PlayerWindowTest, ExitRemovesOnlyThePlayersOwnPages) {
    makeAlbum(pictureFiles(2));
    // Two pages of Varn's are at stake: this one, there before the player starts, and a page.htm
    // that replaces the player's own while it runs. Having once written a file of that name is
    // therefore not reason enough to delete it.
    const QString varnsPage = writeFile(work + "picture.htm", "<html>Varn's</html>");
    play([&](CAlbumPlayerDlg& w) {
        ASSERT_TRUE(host::files::exists(work + "page.htm"));
        // Varn shows a picture meanwhile: page.htm is Varn's again.
        writeFile(work + "page.htm", "<html>Varn's picture</html>");
        w.clickControl(1011); // Exit
    });
    EXPECT_EQ(readFile(varnsPage), QByteArray("<html>Varn's</html>"));
    EXPECT_EQ(readFile(work + "page.htm"), QByteArray("<html>Varn's picture</html>"));
    EXPECT_FALSE(host::files::exists(work + "album.htm"));
}

TEST_F(PlayerWindowTest, SecondPlainAlbumIsRefused) {
    // Holding this name plays the part of an album already running. The result must be Created, or
    // something else held the lock before and the test would prove nothing.
    ASSERT_EQ(host::system::createNamedMutex(QStringLiteral("QOXA")),
              host::system::MutexResult::Created);
    CAlbumPlayerApp app;
    app.SetContainerPath(albumPath);
    expectMessage();
    EXPECT_EQ(app.Run({"beach.exe"}), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"Orvane is already running on this PC."));
}

TEST_F(PlayerWindowTest, MusicVolumeAndPrinting) {
    // The project names the music by its full path, yet the page must point at song.wav in the
    // unpacked folder, so the path's own folder does not count.
    QStringList files = pictureFiles(2, "Music:C:\\My Music\\song.wav\r\n");
    files << writeFile(source + "song.wav", "RIFF");
    makeAlbum(files);
    play([&](CAlbumPlayerDlg& w) {
        ASSERT_NE(w.control(CAlbumPlayerDlg::IDC_MUSIC), nullptr);
        EXPECT_TRUE(
            QString::fromUtf8(readFile(work + "music.htm"))
                .contains(
                    QStringLiteral("<BGSOUND SRC=\"%1\\song.wav\" LOOP=INFINITE>").arg(folder)));
        ModalScript::expect<CAdjustVolumeDlg>([](CAdjustVolumeDlg& d) {
            // Without a mixer the dialog still opens and says why its
            // slider does nothing.
            if (!d.hasVolumeControl()) {
                EXPECT_FALSE(d.slider()->isEnabled());
                EXPECT_FALSE(d.control<QLabel>(CAdjustVolumeDlg::IDC_NO_MIXER)->text().isEmpty());
            }
            d.clickControl(CAdjustVolumeDlg::IDC_MUTE);
            d.clickControl(host::ui::IDOK);
        });
        press(w, Qt::Key_F5);
        EXPECT_TRUE(host::files::exists(work + "nomusic.htm"));
        // The box switches the music however it is ticked: a screen
        // reader's toggle turns it back on.
        ModalScript::expect<CAdjustVolumeDlg>([](CAdjustVolumeDlg& d) {
            EXPECT_TRUE(d.control<QCheckBox>(CAdjustVolumeDlg::IDC_MUTE)->isChecked());
            ASSERT_TRUE(toggleByScreenReader(d.control(CAdjustVolumeDlg::IDC_MUTE)));
            d.clickControl(host::ui::IDOK);
        });
        // The music.htm from the album's start would satisfy the check below by itself. Deleted
        // first, it can only be there if the player wrote it again.
        ASSERT_TRUE(host::files::deleteFile(work + "music.htm").ok());
        press(w, Qt::Key_F5);
        EXPECT_TRUE(host::files::exists(work + "music.htm"));

        expectMessage();
        // Raises the web view's signal by hand, which tests the failure message without a printer.
        Q_EMIT w.browser()->PrintComplete(false);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(u"An error occurred during printing of this page."));

        press(w, Qt::Key_F1);
        ASSERT_NE(w.shortcutsPanel(), nullptr);
        EXPECT_EQ(w.shortcutsPanel()->GetCaption(), QStringLiteral(" Shortcuts"));
        EXPECT_TRUE(QString::fromUtf8(readFile(work + "helps.htm")).contains(u"F8 = Jump To Page"));
    });
}

TEST_F(PlayerWindowTest, AutoPlayStartsWithItsDuration) {
    // The Duration value is not a number of seconds: 7 gives 10000 ms, while -1 and 20 both give
    // 3000 ms.
    struct Case {
        const char* duration;
        int milliseconds;
    } cases[] = {{"Duration:7", 10000}, {"Duration:-1", 3000}, {"Duration:20", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        makeAlbum(pictureFiles(2, QByteArray("AutoPlay:Yes\r\n") + c.duration + "\r\n"));
        messages.clear();
        CAlbumPlayerDlg window;
        window.SetContainerPath(albumPath);
        expectMessage();
        ModalScript::expect<CAlbumPlayerDlg>([&](CAlbumPlayerDlg& w) {
            EXPECT_TRUE(w.slideShow().running());
            EXPECT_TRUE(w.isFullScreen());
            EXPECT_EQ(w.slideShow().interval(), c.milliseconds);
            w.clickControl(1011);
        });
        window.DoModal();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(u"Press ESC key to exit Slide Show."));
    }
}

// A click on a screensaver album's window (outside its page) ends it as the
// Exit button does.
TEST_F(PlayerWindowTest, ClickEndsAScreensaverAlbum) {
    // The album is played here without the /s switch: the setting in its project alone makes it a
    // screensaver, and a lower-case yes counts as YES does.
    makeAlbum(pictureFiles(2, "Screensaver:yes\r\n"));
    play([&](CAlbumPlayerDlg& w) {
        ASSERT_TRUE(w.slideShow().running());
        QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_TRUE(w.isEnded());
    });
    EXPECT_FALSE(QFileInfo::exists(linuxPath(folder)));
    EXPECT_FALSE(host::files::exists(QStringLiteral("C:\\WINDOWS\\system32\\page.htm")));
}

TEST_F(PlayerWindowTest, StartUpRefusals) {
    // Each case breaks one condition: 800 x 600 is too small, 8 bits are too few colours, and
    // Vista is refused on a display that would do.
    struct Case {
        const char* windows;
        const char* screen;
        const char* message;
    } cases[] = {
        {"XP", "800x600x32", "Screen Resolution of at least 1024 x 768 and 16 bit color."},
        {"XP", "1024x768x8", "Screen Resolution of at least 1024 x 768 and 16 bit color."},
        {"Vista", "1024x768x32", "Windows 95/98/98SE/ME/NT/2000/XP."},
    };
    // As a screensaver, so the single-instance lock does not come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        messages.clear();
        qputenv("ORVANE_WINDOWS", c.windows);
        qputenv("ORVANE_SCREEN", c.screen);
        expectMessage();
        CAlbumPlayerApp app;
        app.SetContainerPath(albumPath);
        // A refused start returns 0 as a good one does, so the message and the flag left down are
        // what tell them apart.
        EXPECT_EQ(app.Run({"beach.scr", "/s"}), 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message)));
        EXPECT_FALSE(host::system::screensaverRunning());
    }
    // Environment variables outlast the test, so accepted values are put back for the tests that
    // follow in this process.
    qputenv("ORVANE_WINDOWS", "XP");
    qputenv("ORVANE_SCREEN", "1024x768x32");
}

TEST_F(PlayerWindowTest, StartSetsTheWebControlFontSize) {
    namespace registry = host::registry;
    const QString scripts =
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3");
    // Also before a refused display (as a screensaver, so the single-instance
    // lock does not come first): the size is set before the display is checked.
    struct Case {
        const char* screen;
        const char* switches;
    } cases[] = {{"1024x768x32", "/a"}, {"800x600x32", "/s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The key is removed and made again empty before each case, so the value read at the end
        // was written by this run and not by an earlier one.
        registry::deleteKey(registry::Hive::CurrentUser, scripts).ignore(host::Because::CleanUp);
        EXPECT_TRUE(registry::createKey(registry::Hive::CurrentUser, scripts).ok());
        qputenv("ORVANE_SCREEN", c.screen);
        if (QByteArray(c.screen).startsWith("800"))
            expectMessage();
        CAlbumPlayerApp app;
        EXPECT_EQ(app.Run({"beach.scr", c.switches}), 0);
        const auto size = registry::queryValue(registry::Hive::CurrentUser, scripts, "IEFontSize");
        ASSERT_TRUE(size);
        EXPECT_EQ(size->type, registry::REG_BINARY);
        // The length is given because the data holds zero bytes: without it QByteArray would stop
        // at the first and keep one byte instead of four.
        EXPECT_EQ(size->data, QByteArray("\x02\x00\x00\x00", 4));
    }
    qputenv("ORVANE_SCREEN", "1024x768x32");
}
