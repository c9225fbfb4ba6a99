/*
 * Runs the whole main window in its modal loop and checks how keys, buttons, the picture browser
 * and drive changes move its list, labels and generated pages. Most tests call run, which builds a
 * viewer, replaces the editor with a recorder and performs the test's action once the window has
 * started. Dialogs are scripted in advance, so each expectation or message answer must be queued
 * before the call that opens the dialog, and those needed during the start before run itself. What
 * the user would see is read from page.htm and album.htm in the work folder, and saved settings
 * from varn.ini.
 */
#include "CAboutDlg.h"
#include "CHelpWizardDlg.h"
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CKeywordStore.h"
#include "CMainViewerDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureNavigationDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CViewFullScreenDlg.h"
#include "CWebBrowser2.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "PicturePages.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "devices/VolumeWatcher.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// googletest finds PrintTo by argument-dependent lookup. Qt's types live in the global namespace,
// so these functions have to stand there too and not in the anonymous namespace below.
void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

// Lets queued work run until the condition holds (false after five seconds).
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

// Ends in a backslash, so a file name can be appended directly.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// Reaches the state the window keeps for its later commands.
class TestViewer : public CMainViewerDlg {
public:
    using CMainViewerDlg::captureBitmapPath_;
    using CMainViewerDlg::captureJpegPath_;
};

// Each test gets its own machine. The helpers that open something queue the answer first and then
// press the key, because the key press returns only after the dialog has closed.
class MainViewer : public MachineTest {
protected:
    // Pictures p01.jpg ... in a folder; returns their paths.
    QStringList makePictures(const QString& folder, int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            // The number is padded to two digits, so 1 gives p01.jpg and the order of names is the
            // order of numbers. The widths 41, 42 and so on make the pictures differ. The folder
            // has to end in a backslash.
            paths << writeFile(folder + QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                               testpictures::encoded(40 + i, 30, "JPG"));
        }
        return paths;
    }

    // Runs the main window on a start file; the action runs once it has started.
    int run(const QString& startFile, const std::function<void(TestViewer&)>& action) {
        // The viewer lives only as long as this call, so an action must not keep a reference to it
        // for later.
        TestViewer viewer;
        viewer.SetWindowsVersion(QStringLiteral("XP"));
        viewer.SetStartFile(startFile);
        // Stands in for the editor: it notes the path and returns an empty result. A start file
        // reaches it during the start, before the action runs.
        viewer.onEditPicture = [this](const QString& path) {
            edited << path;
            return EditSessionResult();
        };
        // Queued behind whatever the test queued before calling run, so a browser or message that
        // belongs to the start is answered before the action.
        ModalScript::expect<TestViewer>([&](TestViewer& v) { action(v); });
        return viewer.DoModal();
    }

    // Answers the next HTML message box with nothing; its message lands in *page.
    static void expectMessage(QString* page) { catchMessagePage(page); }

    // A key as the user presses it, to the page view that has the focus.
    static void press(CMainViewerDlg& viewer, Qt::Key key) {
        QTest::keyClick(viewer.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), key);
    }

    static QString label(CMainViewerDlg& viewer, int id) {
        return viewer.control<QLabel>(id)->text();
    }

    // Read from disk on each call, so it gives the page as the window last wrote it.
    QString page() const { return QString::fromUtf8(readFile(kWork + QStringLiteral("page.htm"))); }

    // Opens the given pictures through F3, as chosen in the open dialog.
    static void openFiles(CMainViewerDlg& viewer, const QStringList& paths) {
        // The picker's answer has to be waiting when F3 opens the dialog.
        ModalScript::answerPicker(paths);
        press(viewer, Qt::Key_F3);
    }

    // In the browser: shows the folder whose entry ends in `folder`, then
    // presses View and chooses in the View dialog.
    static void viewInBrowser(CPictureBrowserDlg& browser, const QString& folder, int viewButton,
                              int colorIndex, int transitionIndex) {
        auto* folders = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(folders, nullptr);
        // Stays -1 when no entry fits, which the check below reports with the folder's name. If
        // several entries fit, the last one is used.
        int entry = -1;
        for (int i = 0; i < folders->count(); ++i) {
            if (folders->itemText(i).endsWith(folder))
                entry = i;
        }
        ASSERT_GE(entry, 0) << folder.toStdString();
        folders->setCurrentIndex(entry);
        // The entry was changed from code, not by the user, so the browser's handler is called by
        // hand to make it take up the folder.
        browser.OnSelchangeFolder();
        ModalScript::expect<CViewFullScreenDlg>([=](CViewFullScreenDlg& view) {
            view.control<QComboBox>(CViewFullScreenDlg::IDC_COLORS)->setCurrentIndex(colorIndex);
            view.control<QComboBox>(CViewFullScreenDlg::IDC_TRANSITIONS)
                ->setCurrentIndex(transitionIndex);
            view.clickControl(viewButton);
        });
        // Opens the View dialog scripted just above, so the choices made there are complete when
        // this returns.
        browser.OnOK();
    }

    QString albumPage() const {
        return QString::fromUtf8(readFile(kWork + QStringLiteral("album.htm")));
    }

    // Paths handed to the editor, in order. It keeps what the start added, so a test that checks a
    // later edit clears it first.
    QStringList edited;
};

TEST_F(MainViewer, FillsTheScreenWithTheRowAlongTheBottom) {
    // Set before the viewer is built, since the window takes its size from this screen.
    qputenv("ORVANE_SCREEN", "1280x1024x32");
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    run(picture, [&](TestViewer& v) {
        EXPECT_EQ(v.geometry(), QRect(0, 0, 1280, 1024));
        // The row hangs from the bottom edge: 1024 - 32 = 992 for the buttons and 1024 - 30 = 994
        // for the labels. The page view above it ends at 1024 - 37 = 987. Exit is placed from the
        // right edge, 1280 - 30 = 1250, while Find Pictures stays at 2 on the left.
        EXPECT_EQ(v.button(ViewerButton::Exit)->geometry(), QRect(1250, 992, 23, 23));
        EXPECT_EQ(v.button(ViewerButton::First)->geometry(), QRect(1110, 992, 23, 23));
        EXPECT_EQ(v.button(ViewerButton::FindPictures)->geometry(), QRect(2, 992, 23, 23));
        EXPECT_EQ(v.control(CMainViewerDlg::IDC_PAGE_LABEL)->geometry(), QRect(148, 994, 120, 23));
        EXPECT_EQ(v.control(CMainViewerDlg::IDC_SIZE_LABEL)->geometry(), QRect(540, 994, 170, 23));
        EXPECT_EQ(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER)->geometry(),
                  QRect(0, 0, 1280, 987));
        EXPECT_EQ(v.button(ViewerButton::Next)->toolTip(), QStringLiteral("Next Picture"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Orvane"));

        press(v, Qt::Key_F2);
        EXPECT_TRUE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        // The label is hidden at once, but the page view's new size is checked only after the
        // queued events have run.
        QCoreApplication::processEvents();
        // Without the row the page view takes the full 1024; a second F2 gives the 37 rows back.
        EXPECT_EQ(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER)->geometry(),
                  QRect(0, 0, 1280, 1024));
        EXPECT_FALSE(v.button(ViewerButton::Exit)->isVisible());
        EXPECT_FALSE(v.control(CMainViewerDlg::IDC_PAGE_LABEL)->isVisible());
        press(v, Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_EQ(v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER)->geometry(),
                  QRect(0, 0, 1280, 987));
        EXPECT_TRUE(v.button(ViewerButton::Exit)->isVisible());
    });
}

// Screen readers and keyboard users find each button of the row by the
// words of its tool tip.
TEST_F(MainViewer, EveryButtonOfTheRowHasItsName) {
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    run(picture, [&](TestViewer& v) {
        const struct {
            ViewerButton button;
            const char* name;
        } cases[] = {
            {ViewerButton::FindPictures, "Find Pictures"},
            {ViewerButton::Resize, "Resize Picture"},
            {ViewerButton::SlideShow, "Slide Show"},
            {ViewerButton::Help, "Help"},
            {ViewerButton::First, "First Picture"},
            {ViewerButton::Last, "Last Picture"},
            {ViewerButton::Next, "Next Picture"},
            {ViewerButton::Previous, "Previous Picture"},
            {ViewerButton::Minimize, "Minimize Program"},
            {ViewerButton::Exit, "Close Program"},
        };
        // A button added to the row without a line in this table stops the test from compiling.
        static_assert(std::size(cases) == kViewerButtonCount);
        for (const auto& c : cases)
            EXPECT_EQ(accessibleNameOf(v.button(c.button)), QLatin1String(c.name));
    });
}

// The quotes around the start file are removed, as the list holds the bare path, and the
// upper-case extension is accepted and kept as written.
TEST_F(MainViewer, QuotedStartFileIsShownAloneAndOpenedInTheEditor) {
    const QString picture =
        writeFile(QStringLiteral("C:\\Pics\\Cat.JPG"), testpictures::encoded(800, 600, "JPG"));
    run(QStringLiteral("\"C:\\Pics\\Cat.JPG\""), [&](TestViewer& v) {
        EXPECT_EQ(v.pages().paths(), QStringList{picture});
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 1"));
        EXPECT_EQ(page(), PicturePageText(picture, QSize(800, 600), QSize(1024, 768),
                                          QSize(1024, 768), 100, PageStyle()));
        // One picture: nothing to move to and nothing to show in turn, but a size to choose.
        for (ViewerButton b : {ViewerButton::First, ViewerButton::Previous, ViewerButton::Next,
                               ViewerButton::Last, ViewerButton::SlideShow})
            EXPECT_FALSE(v.button(b)->isEnabled()) << int(b);
        EXPECT_TRUE(v.button(ViewerButton::Resize)->isEnabled());
        EXPECT_TRUE(v.button(ViewerButton::Exit)->isEnabled());
    });
    // One entry only: the start opened the editor once, and nothing in the action did so again.
    EXPECT_EQ(edited, QStringList{picture});
}

TEST_F(MainViewer, StartFileOfAnotherTypeIsRefusedAndTheBrowserOpens) {
    // Everything the start will open is queued here, in order: the refusal, then the browser,
    // which is cancelled, then the question whether to close. The answer No keeps the window open,
    // so the action still runs.
    QString message;
    expectMessage(&message);
    ModalScript::expect<CPictureBrowserDlg>([](CPictureBrowserDlg& b) { b.OnCancel(); });
    ModalScript::answerMessage(IDNO);
    // This test never writes the file, yet the message is about the formats, so the extension
    // alone is enough for the refusal. The message gives only the file's name, not its folder.
    run(QStringLiteral("C:\\Scans\\page one.tif"), [&](TestViewer& v) {
        EXPECT_TRUE(v.pages().paths().isEmpty());
        // With nothing to show, F4 has nothing to edit.
        QString select;
        expectMessage(&select);
        press(v, Qt::Key_F4);
        EXPECT_EQ(select, MessagePageText(QStringLiteral("Please select a picture first.")));
    });
    EXPECT_EQ(message, MessagePageText(QStringLiteral("Unable to open: page one.tif<p>Supported "
                                                      "Picture Formats: BMP, GIF, JPEG and PNG.")));
    ASSERT_FALSE(ModalScript::messages().empty());
    // The refusal is an HTML box caught separately. The last entry among the plain message boxes
    // is the closing question.
    EXPECT_EQ(ModalScript::messages().back().text,
              QStringLiteral("Do you want to close Orvane?    "));
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(MainViewer, ArrowsButtonsAndLabelsStepThroughTheList) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 12);
    // The start file is shown alone at first; openFiles then replaces that list with all twelve.
    run(pictures.first(), [&](TestViewer& v) {
        openFiles(v, pictures);
        EXPECT_EQ(v.pages().count(), 12);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 12"));
        EXPECT_FALSE(v.button(ViewerButton::First)->isEnabled());
        EXPECT_FALSE(v.button(ViewerButton::Previous)->isEnabled());
        EXPECT_TRUE(v.button(ViewerButton::Next)->isEnabled());
        EXPECT_TRUE(v.button(ViewerButton::SlideShow)->isEnabled());

        // The steps build on one another. Left and Right move by one and stop at the ends, while
        // Up goes to the last picture, index 11, and Down to the first, index 0.
        struct Step {
            Qt::Key key;
            int index;
        } steps[] = {
            {Qt::Key_Down, 0}, // nothing before the first picture
            {Qt::Key_Left, 0}, {Qt::Key_Right, 1},  {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
            {Qt::Key_Up, 11},  {Qt::Key_Right, 11}, {Qt::Key_Up, 11},   {Qt::Key_Down, 0},
        };
        for (const Step& step : steps) {
            press(v, step.key);
            EXPECT_EQ(v.pages().index(), step.index) << step.key;
        }
        // The loop ended at index 0, so Last really moves and the three buttons change over.
        v.clickControl(CMainViewerDlg::IDC_LAST);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 12 of 12"));
        EXPECT_TRUE(page().contains(QStringLiteral("p12.jpg")));
        EXPECT_FALSE(v.button(ViewerButton::Next)->isEnabled());
        EXPECT_FALSE(v.button(ViewerButton::Last)->isEnabled());
        EXPECT_TRUE(v.button(ViewerButton::First)->isEnabled());
        v.clickControl(CMainViewerDlg::IDC_PREVIOUS);
        // One before the last of twelve, 11 - 1 = 10.
        EXPECT_EQ(v.pages().index(), 10);
        v.clickControl(CMainViewerDlg::IDC_FIRST);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 12"));
    });
}

TEST_F(MainViewer, OpenFilesKeepsTheDialogsOrderAndMovesTheSearchRootToTheirDrive) {
    const QString d = root() + QStringLiteral("/stick");
    // Gives the machine a drive D: backed by a folder under the test's root. The file is read by
    // reloadMachine, so it has to be written and closed before that, and no D: path can be used
    // earlier.
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("D=" + d + "\n").toUtf8());
    ini.close();
    QDir().mkpath(d);
    reloadMachine();
    // The order is not alphabetical, and one entry is no picture. The result shows the text file
    // dropped, the upper-case extension accepted and b still ahead of a.
    const QStringList chosen = {writeFile(QStringLiteral("D:\\b.jpg"), "x"),
                                writeFile(QStringLiteral("D:\\notes.txt"), "x"),
                                writeFile(QStringLiteral("D:\\a.PNG"), "x")};
    run(makePictures(QStringLiteral("C:\\Pics\\"), 1).first(), [&](TestViewer& v) {
        // Checked before the change, so that the move to D: is seen to come from the opened files.
        EXPECT_EQ(v.settings().folder, QStringLiteral("C:\\"));
        openFiles(v, chosen);
        EXPECT_EQ(v.pages().paths(), (QStringList{"D:\\b.jpg", "D:\\a.PNG"}));
        EXPECT_EQ(v.settings().folder, QStringLiteral("D:\\"));
        EXPECT_EQ(ModalScript::pickers().back().initialFolder,
                  QStringLiteral("C:\\My Documents\\"));
    });
    // Read after the window has closed, so this is the search root as it was left on disk.
    EXPECT_TRUE(QString::fromUtf8(readFile(kWork + QStringLiteral("folder.ini")))
                    .startsWith(QStringLiteral("PFolder:D:\\\r\n")));
}

TEST_F(MainViewer, JumpToPictureNeedsTwoPictures) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    run(pictures.first(), [&](TestViewer& v) {
        // With the start file alone there is nowhere to jump to, so F8 gives a message and no
        // dialog. After three pictures are opened, the same key opens the list.
        QString message;
        expectMessage(&message);
        press(v, Qt::Key_F8);
        EXPECT_EQ(message, MessagePageText(
                               QStringLiteral("Please select to view multiple pictures first.")));

        openFiles(v, pictures);
        ModalScript::expect<CPictureNavigationDlg>([](CPictureNavigationDlg& n) {
            EXPECT_EQ(n.list()->count(), 3);
            // The list counts from 0 and the dialog gives numbers from 1: index 2 is picture 3,
            // which is index 2 again in the viewer's pages.
            n.list()->setCurrentIndex(2);
            n.clickControl(IDOK);
        });
        press(v, Qt::Key_F8);
        EXPECT_EQ(v.pages().index(), 2);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 3 of 3"));
        EXPECT_TRUE(page().contains(QStringLiteral("p03.jpg")));
    });
}

TEST_F(MainViewer, SlideShowWrapsAroundAndEscReturnsToTheFirstPicture) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    run(pictures.first(), [&](TestViewer& v) {
        openFiles(v, pictures);
        // Moves to the second picture first, so that index 0 after F6 shows that the show starts
        // from the beginning.
        v.OnNext();
        // F6 opens two boxes in turn, the settings and then the reminder, and both have to be
        // scripted before the key is pressed.
        ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& s) {
            s.spin()->SetPos(5);
            s.clickControl(IDOK);
        });
        QString reminder;
        expectMessage(&reminder);
        press(v, Qt::Key_F6);
        EXPECT_EQ(reminder, MessagePageText(QStringLiteral("Press ESC key to exit Slide Show.")));
        ASSERT_TRUE(v.slideShow().running());
        // The 5 seconds chosen in the dialog, in milliseconds.
        EXPECT_EQ(v.slideShow().interval(), 5000);
        EXPECT_TRUE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        // Asserted because the next line reads through the pointer.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        EXPECT_EQ(v.pages().index(), 0);

        // The timer's handler is called directly, so the test does not wait five seconds per
        // picture. After index 2, the last of three, the show goes on with 0.
        for (int expected : {1, 2, 0, 1}) {
            v.OnTimer(CMainViewerDlg::kSlideShowTimer);
            EXPECT_EQ(v.pages().index(), expected);
            EXPECT_TRUE(page().contains(pictures[expected]));
        }
        // While the show runs, keys other than Esc do nothing (F7 would open the browser).
        press(v, Qt::Key_Right);
        press(v, Qt::Key_F7);
        press(v, Qt::Key_F2);
        EXPECT_EQ(v.pages().index(), 1);
        EXPECT_TRUE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());

        // The show stands at index 1 here, so the return to 0 is a real move. The labels and the
        // cursor come back with it.
        press(v, Qt::Key_Escape);
        EXPECT_FALSE(v.slideShow().running());
        EXPECT_EQ(v.pages().index(), 0);
        EXPECT_TRUE(page().contains(pictures[0]));
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 3"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Esc outside a show returns to the first picture too, label included,
        // and leaves the cursor alone.
        press(v, Qt::Key_Right);
        press(v, Qt::Key_Escape);
        EXPECT_EQ(v.pages().index(), 0);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 3"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    });
}

TEST_F(MainViewer, SlideShowIsNotStartedWithoutItsSettingsOrWithOnePicture) {
    // Two pictures exist, but only the start file is shown at first, which gives the case of a
    // single picture.
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 2);
    run(pictures.first(), [&](TestViewer& v) {
        QString message;
        expectMessage(&message);
        press(v, Qt::Key_F6);
        EXPECT_EQ(message, MessagePageText(
                               QStringLiteral("Please select to view multiple pictures first.")));

        openFiles(v, pictures);
        // Cancelling the settings must leave the window untouched: no show, and the labels still
        // visible.
        ModalScript::expect<CSlideShowSettingsDlg>(
            [](CSlideShowSettingsDlg& s) { s.clickControl(IDCANCEL); });
        v.clickControl(CMainViewerDlg::IDC_SLIDE_SHOW);
        EXPECT_FALSE(v.slideShow().running());
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
    });
}

// Exit removes the pages this run of Varn wrote, and no page of the same
// name that another program (the album player) wrote into the work folder.
TEST_F(MainViewer, ExitSavesTheSettingsAndRemovesTheGeneratedPages) {
    // Settings from an earlier run, which the start has to read. Screensaver and Music are filled
    // here because the exit is expected to reset just these two.
    writeFile(kWork + QStringLiteral("varn.ini"),
              "Color:navy\r\nEffects:Wipe Left Effect\r\nFolder:C:\\Pics\\\r\nBookmark:C:\\Pics\r\n"
              "Screensaver:Yes\r\nMusic:song.mid\r\nFilter:jpg,gif\r\nView:No\r\n");
    const char* const othersPages[] = {"picture.htm", "preview.htm", "help.htm", "register.htm",
                                       "effects.htm", "message.htm", "helps.htm"};
    // Written before the run with a content of their own, so that at the end both a deletion and
    // an overwriting would show.
    for (const char* name : othersPages)
        writeFile(kWork + QLatin1String(name), "<html></html>");
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    const int result = run(picture, [&](TestViewer& v) {
        // "Wipe Left Effect" from the settings is effect 7, and the page must carry the same
        // number as its transition.
        EXPECT_EQ(v.effectNumber(), 7);
        EXPECT_TRUE(page().contains(QStringLiteral("Transition=7")));
        EXPECT_TRUE(page().contains(QStringLiteral("bgcolor=\"navy\"")));
        v.clickControl(CMainViewerDlg::IDC_EXIT);
        EXPECT_TRUE(v.isEnded());
        // The list is emptied as part of the exit, while the window object still exists.
        EXPECT_TRUE(v.pages().paths().isEmpty());
    });
    EXPECT_EQ(result, IDOK);
    // Compared as a whole, so the order of the lines counts too. Screensaver has become No and
    // Music is empty; the other lines come back as they were.
    EXPECT_EQ(readFile(kWork + QStringLiteral("varn.ini")),
              "Color:navy\r\nEffects:Wipe Left Effect\r\nFolder:C:\\Pics\\\r\nBookmark:C:\\Pics\r\n"
              "Screensaver:No\r\nMusic:\r\nFilter:jpg,gif\r\nView:No\r\n");
    // These two belong to this run and go; the settings file, checked at the end, stays.
    for (const char* name : {"album.htm", "page.htm"})
        EXPECT_FALSE(host::files::exists(kWork + QLatin1String(name))) << name;
    for (const char* name : othersPages)
        EXPECT_EQ(readFile(kWork + QLatin1String(name)), QByteArray("<html></html>")) << name;
    EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("varn.ini")));
}

TEST_F(MainViewer, ExitAsksOnceForEachCaptureFile) {
    const QString bmp =
        writeFile(QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\cap.bmp"), "BM");
    const QString jpg =
        writeFile(QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\cap.jpg"), "x");
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    // No comes first because it leaves both files in place for the second pass; Yes then deletes
    // them.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The records add up over several runs, so without this the count of 2 would fail in the
        // second pass.
        ModalScript::clearRecords();
        // One answer for each file, as each is asked about separately.
        ModalScript::answerMessage(answer);
        ModalScript::answerMessage(answer);
        run(picture, [&](TestViewer& v) {
            // The paths are set directly through TestViewer, which stands for captures made
            // earlier in the session.
            v.captureBitmapPath_ = bmp;
            v.captureJpegPath_ = jpg;
            v.OnExit();
        });
        ASSERT_EQ(ModalScript::messages().size(), 2u);
        EXPECT_EQ(ModalScript::messages()[0].text,
                  QStringLiteral("Should the screen capture: cap.bmp be deleted?   "));
        EXPECT_EQ(ModalScript::messages()[1].text,
                  QStringLiteral("Should the screen capture: cap.jpg be deleted?   "));
        // The file must exist exactly when the answer was No.
        EXPECT_EQ(host::files::exists(bmp), answer == IDNO);
        EXPECT_EQ(host::files::exists(jpg), answer == IDNO);
    }
}

TEST_F(MainViewer, ExitSaysWhenACaptureCannotBeDeleted) {
    const QString bmp =
        writeFile(QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\cap.bmp"), "BM");
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    // Makes the deletion fail as if another program held the file open, so the user's Yes cannot
    // be carried out.
    host::files::injectFailure(bmp, host::files::InjectedFailure::HeldOpen);
    ModalScript::answerMessage(IDYES);
    // The page is checked in the callback, when the message box appears during the exit. The
    // message names the full path, unlike the question before it.
    catchMessagePage([](const QByteArray& page) {
        EXPECT_TRUE(
            page.contains("Unable to delete C:\\Program Files\\Orvane\\ScreenCapture\\cap.bmp. "))
            << page.constData();
    });
    run(picture, [&](TestViewer& v) {
        v.captureBitmapPath_ = bmp;
        v.OnExit();
    });
    // Cleared before the last check, so that it looks at the file without the injected failure.
    host::files::clearInjectedFailures();
    EXPECT_TRUE(host::files::exists(bmp));
}

TEST_F(MainViewer, ClosingFromTheDesktopRunsExit) {
    const QString bmp =
        writeFile(QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\cap.bmp"), "BM");
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    // Removed so that its presence at the end proves this exit wrote it. The result is ignored
    // because the file need not have been there.
    host::files::deleteFile(kWork + QStringLiteral("varn.ini")).ignore(host::Because::CleanUp);
    ModalScript::answerMessage(IDYES);
    const int result = run(picture, [&](TestViewer& v) {
        v.captureBitmapPath_ = bmp;
        // Shows that the page existed during the run; otherwise its absence at the end would mean
        // nothing.
        EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("page.htm")));
        // The window manager's close button and Alt+F4 both send a close request.
        v.close();
        EXPECT_TRUE(v.isEnded());
    });
    // A close request ends the window with the same result as the Exit button, not with a cancel.
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].text,
              QStringLiteral("Should the screen capture: cap.bmp be deleted?   "));
    EXPECT_FALSE(host::files::exists(bmp));
    EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("varn.ini")));
    for (const char* name : {"album.htm", "page.htm"})
        EXPECT_FALSE(host::files::exists(kWork + QLatin1String(name))) << name;
}

TEST_F(MainViewer, EditOpensTheEditorOnlyForPictures) {
    const QString gif =
        writeFile(QStringLiteral("C:\\Pics\\dog.gif"), testpictures::encoded(20, 10, "GIF"));
    run(gif, [&](TestViewer& v) {
        // Drops the entry from the start, so that the list shows only what F4 did.
        edited.clear();
        press(v, Qt::Key_F4);
        EXPECT_EQ(edited, QStringList{gif});
    });
}

TEST_F(MainViewer, HelpShowsTheWizardThenTheShortcutsPanelAtTheBottomLeft) {
    run(makePictures(QStringLiteral("C:\\Pics\\"), 2).first(), [&](TestViewer& v) {
        // The wizard only has to open; the script ends it. The shortcuts panel is looked for after
        // the key press has returned, that is, after the wizard has closed.
        ModalScript::expect<CHelpWizardDlg>([](CHelpWizardDlg&) {});
        press(v, Qt::Key_F1);
        // The panel is a child of the viewer and stays open beside it, so it is found among the
        // children instead of being scripted.
        CHtmlMessageDlg* panel = v.findChild<CHtmlMessageDlg*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->GetCaption(), QStringLiteral(" Shortcuts"));
        // On the 768 rows of the screen the top is 768 - 200 - 38 = 530, which leaves 38 rows
        // below the panel for the button row.
        EXPECT_EQ(QRect(panel->boxX, panel->boxY, panel->boxWidth, panel->boxHeight),
                  QRect(6, 768 - 200 - 38, 185, 200));
        EXPECT_EQ(QString::fromUtf8(readFile(panel->GetPageFile())), ShortcutsPageText());

        // Help again replaces the panel; the Help button runs the same way.
        QPointer<CHtmlMessageDlg> first = panel;
        ModalScript::expect<CHelpWizardDlg>([](CHelpWizardDlg&) {});
        v.clickControl(CMainViewerDlg::IDC_HELP);
        EXPECT_TRUE(first.isNull());
        EXPECT_NE(v.findChild<CHtmlMessageDlg*>(), nullptr);
    });
}

TEST_F(MainViewer, WindowMenuCommandsOpenTheAboutBoxWatchingNoDrive) {
    run(makePictures(QStringLiteral("C:\\Pics\\"), 1).first(), [&](TestViewer& v) {
        int opened = 0;
        // The numbers 16 and 31 are the ends of the range 0x10 to 0x1F, and both open the box; 15
        // and 32 lie just outside it and must open nothing.
        for (int id : {15, 16, 31, 32}) {
            if (id == 16 || id == 31) {
                ModalScript::expect<CAboutDlg>([&](CAboutDlg& about) {
                    ++opened;
                    // The main window gives its About box no folder to watch, so the removal of a
                    // drive cannot close it.
                    EXPECT_TRUE(about.watchedFolder().isEmpty());
                });
            }
            v.OnSysCommand(id);
        }
        EXPECT_EQ(opened, 2);
    });
}

TEST_F(MainViewer, NavigationGuardRefusesAddressesAndShowsADroppedPicture) {
    const QString dropped =
        writeFile(QStringLiteral("C:\\Drop\\Shot.PNG"), testpictures::encoded(30, 20, "PNG"));
    run(makePictures(QStringLiteral("C:\\Pics\\"), 3).first(), [&](TestViewer& v) {
        struct Case {
            const char* url;
            bool cancelled;
        } cases[] = {
            {"", false},
            {"C:\\Program Files\\Orvane\\Albums\\page.htm", false},
            {"C:\\Program Files\\Orvane\\Albums\\album.HTM", false},
            {"C:\\Pics\\notes.txt", true},
            {"http://example.com/index.htm", true},
            {"javascript:window.print()", true},
        };
        for (const Case& c : cases) {
            bool cancel = false;
            v.OnBeforeNavigate2(QLatin1String(c.url), &cancel);
            EXPECT_EQ(cancel, c.cancelled) << c.url;
        }
        // None of the addresses above may have changed the list, so it still holds just the start
        // file.
        EXPECT_EQ(v.pages().count(), 1);

        bool cancel = false;
        v.OnBeforeNavigate2(dropped, &cancel);
        // The list changes within the call, but the page is written only later, from the event
        // loop, hence the wait below.
        EXPECT_EQ(v.pages().paths(), QStringList{dropped});
        EXPECT_TRUE(waitFor([&] { return page().contains(dropped); }));
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 1"));
    });
}

TEST_F(MainViewer, RemembersArrivingDrivesOnce) {
    run(makePictures(QStringLiteral("C:\\Pics\\"), 1).first(), [&](TestViewer& v) {
        using host::ui::DBT_DEVICEARRIVAL;
        using host::ui::DBT_DEVICEREMOVECOMPLETE;
        // Drive masks have one bit per letter, with A at bit 0, so E is bit 4 and F is bit 5.
        const quint32 e = 1u << 4;
        const quint32 f = 1u << 5;
        EXPECT_FALSE(v.OnVolumeBroadcast({DBT_DEVICEARRIVAL, e}));
        // The same drive is announced twice, and the list of roots must still hold it once.
        v.OnVolumeBroadcast({DBT_DEVICEARRIVAL, e});
        EXPECT_EQ(v.knownDrives().roots(), QStringList{"E:\\"});
        EXPECT_TRUE(v.newDriveArrived());
        // A drive never seen arriving goes away unnoticed.
        v.OnVolumeBroadcast({DBT_DEVICEREMOVECOMPLETE, f});
        EXPECT_EQ(v.knownDrives().roots(), QStringList{"E:\\"});
        // The pictures lie on C:, so neither removal may touch the page list.
        EXPECT_EQ(v.pages().count(), 1);
        v.OnVolumeBroadcast({DBT_DEVICEREMOVECOMPLETE, e});
        EXPECT_TRUE(v.knownDrives().roots().isEmpty());
        EXPECT_EQ(v.pages().count(), 1);
        // Through the watcher, as the desktop reports it; two drives at once both count.
        host::devices::VolumeWatcher::instance().injectForTests(DBT_DEVICEARRIVAL, e | f);
        EXPECT_TRUE(waitFor([&] { return v.knownDrives().roots().size() == 2; }));
        EXPECT_EQ(v.knownDrives().roots(), (QStringList{"E:\\", "F:\\"}));
    });
}

TEST_F(MainViewer, LosingTheSearchRootsDriveStopsTheShowAndReopensTheBrowser) {
    run(makePictures(QStringLiteral("C:\\Pics\\"), 1).first(), [&](TestViewer& v) {
        // The drive has to be known first, because the removal of a drive that was never seen
        // arriving is ignored.
        v.OnVolumeBroadcast({host::ui::DBT_DEVICEARRIVAL, 1u << 4});
        // This test writes no such files; opening them is enough to move the search root to E:\,
        // which the rest depends on.
        openFiles(v, {QStringLiteral("E:\\a.jpg"), QStringLiteral("E:\\b.jpg")});
        ASSERT_EQ(v.settings().folder, QStringLiteral("E:\\"));
        ModalScript::expect<CSlideShowSettingsDlg>(
            [](CSlideShowSettingsDlg& s) { s.clickControl(IDOK); });
        QString reminder;
        expectMessage(&reminder);
        press(v, Qt::Key_F6);
        ASSERT_TRUE(v.slideShow().running());

        // Queued before the removal, since the message opens inside the handler.
        QString gone;
        expectMessage(&gone);
        v.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4});
        EXPECT_EQ(gone, MessagePageText(QStringLiteral("E:\\ is no longer available.    ")));
        EXPECT_FALSE(v.slideShow().running());
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The pictures were on the lost drive, so the list is emptied and the search root falls
        // back to C:\.
        EXPECT_TRUE(v.pages().paths().isEmpty());
        EXPECT_EQ(v.pages().count(), 0);
        EXPECT_EQ(v.settings().folder, QStringLiteral("C:\\"));
        // The window is still running here, so the settings are saved at the removal itself and
        // not only at exit. The bookmark is cleared together with the folder.
        EXPECT_TRUE(QString::fromUtf8(readFile(kWork + QStringLiteral("varn.ini")))
                        .contains(QStringLiteral("Folder:C:\\\r\nBookmark:\r\n")));

        // The browser opens only once the event loop runs again, after the handler has returned,
        // so scripting it here is still in time.
        bool browserOpened = false;
        ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
            browserOpened = true;
            EXPECT_EQ(b.GetViewerSettings().folder, QStringLiteral("C:\\"));
            b.OnCancel();
        });
        // Cancelling the browser leads to the question whether to close the program; No lets the
        // test end its run normally.
        ModalScript::answerMessage(IDNO);
        EXPECT_TRUE(waitFor([&] { return browserOpened; }));
    });
}

TEST_F(MainViewer, ViewAllShowsTheFoldersFirstPictureAndTakesTheChoicesBack) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    // Declared outside both lambdas: it is filled while the browser is open and compared after the
    // window has closed.
    QString pageBehindTheBrowser;
    ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
        // Once the browser has started, the window behind it shows its plain start page.
        EXPECT_EQ(albumPage(), StartPageText(StartPageKind::Processing,
                                             QStringLiteral("C:\\Program Files\\Orvane\\cat.gif")));
        // The start page is replaced by a queued step, so the first check sees the processing page
        // and the one after the events have run gets the plain page.
        QCoreApplication::processEvents();
        pageBehindTheBrowser = albumPage();
        // Index 10 in the colours is navy and index 7 in the transitions is Wipe Left, which the
        // settings must hold afterwards.
        viewInBrowser(b, QStringLiteral("Pics"), CViewFullScreenDlg::IDC_VIEW_ALL, 10, 7);
    });
    // Without a start file the browser opens during the start, so the action already sees the
    // result of the choice.
    run(QString(), [&](TestViewer& v) {
        EXPECT_EQ(v.pages().paths(), pictures);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 3"));
        EXPECT_EQ(v.settings().color, QStringLiteral("navy"));
        EXPECT_EQ(v.settings().effects, QStringLiteral("Wipe Left Effect"));
        EXPECT_EQ(v.effectNumber(), 7);
        EXPECT_TRUE(v.settings().bookmark.endsWith(QStringLiteral("Pics")));
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        EXPECT_TRUE(page().contains(pictures[0]));
        EXPECT_TRUE(page().contains(QStringLiteral("bgcolor=\"navy\"")));
        EXPECT_TRUE(page().contains(QStringLiteral("Transition=7")));
        v.OnNext();
        EXPECT_TRUE(page().contains(pictures[1]));
    });
    EXPECT_EQ(pageBehindTheBrowser, StartPageText(StartPageKind::Plain));
}

TEST_F(MainViewer, ViewAllListsWithTheFilterAsItStandsThen) {
    // What changes while the window runs: search.ini, through the browser's
    // filter dialog, and keywords, through the browser's Keyword button.
    // Before the start p01 and p03 carry the keyword "cat".
    struct Case {
        const char* name;
        bool searchOnBeforeStart;
        bool keywordSetInBrowser; // p02 gets "cat" too
        QList<int> listed;
    };
    // In the first case the filter is switched on only while the browser is open, and p01 and p03
    // remain. In the second it is on from the start, and p02 gains the keyword in the browser, so
    // all three are listed. A list taken when the window started would fail both.
    const Case cases[] = {
        {"search.ini changed in the browser", false, false, {0, 2}},
        {"keyword set in the browser", true, true, {0, 1, 2}},
    };
    const QByteArray searchIni =
        "Date:No\r\nFromMonth:1\r\nFromDate:1\r\nFromYear:1970\r\nToMonth:1\r\nToDate:1\r\n"
        "ToYear:1970\r\nSize:No\r\nPos:0\r\nFileSize:1000\r\nName:No\r\nFileName:\r\n"
        "Keyword:Yes\r\nSearchKey:cat\r\n";
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass has to start without a filter. On the first pass there may be no file to
        // delete, so the result is ignored.
        host::files::deleteFile(kWork + QStringLiteral("search.ini"))
            .ignore(host::Because::CleanUp);
        {
            // The block ends the store's life before the viewer starts; what the viewer knows of
            // keywords then comes from the saved file.
            CKeywordStore store;
            store.SetKeyword(pictures[0], QStringLiteral("cat"));
            // Takes away the "cat" that another pass may have given p02, so every case begins with
            // the same keywords.
            store.SetKeyword(pictures[1], QString());
            store.SetKeyword(pictures[2], QStringLiteral("cat"));
            ASSERT_TRUE(store.Save().ok());
        }
        if (c.searchOnBeforeStart)
            writeFile(kWork + QStringLiteral("search.ini"), searchIni);
        ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
            if (!c.searchOnBeforeStart)
                writeFile(kWork + QStringLiteral("search.ini"), searchIni);
            // Changes the store the open browser itself uses, as its Keyword button would, and not
            // the file on disk.
            if (c.keywordSetInBrowser)
                b.pictureFilter().keywordStore.SetKeyword(pictures[1], QStringLiteral("cat"));
            viewInBrowser(b, QStringLiteral("Pics"), CViewFullScreenDlg::IDC_VIEW_ALL, 1, 23);
        });
        QStringList expected;
        // The indexes 0, 1 and 2 stand for p01, p02 and p03.
        for (int i : c.listed)
            expected << pictures[i];
        run(QString(), [&](TestViewer& v) { EXPECT_EQ(v.pages().paths(), expected); });
    }
}

TEST_F(MainViewer, ViewOneShowsThePictureAlone) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
        viewInBrowser(b, QStringLiteral("Pics"), CViewFullScreenDlg::IDC_VIEW_ONE, 1, 23);
    });
    run(QString(), [&](TestViewer& v) {
        // Nothing was selected by the test, so View One takes the folder's first picture, and the
        // list holds no other.
        EXPECT_EQ(v.pages().paths(), QStringList{pictures[0]});
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 1"));
        EXPECT_EQ(v.effectNumber(), 23);
        // Effect 23 is "No Album Effects", so the page must not contain a transition at all.
        EXPECT_FALSE(page().contains(QStringLiteral("RevealTrans")));
    });
}

TEST_F(MainViewer, CancelledBrowserAsksWhetherToCloseAndNoKeepsTheList) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 3);
    run(pictures[0], [&](TestViewer& v) {
        openFiles(v, pictures);
        // Moves to index 1, so that the check below can tell a kept position from one set back to
        // the start.
        v.OnNext();
        ModalScript::expect<CPictureBrowserDlg>([](CPictureBrowserDlg& b) { b.OnCancel(); });
        ModalScript::answerMessage(IDNO);
        press(v, Qt::Key_F7);
        EXPECT_EQ(ModalScript::messages().back().text,
                  QStringLiteral("Do you want to close Orvane?    "));
        EXPECT_FALSE(v.isEnded());
        // The list, position and label are all as before the browser opened. Only album.htm, the
        // page behind the browser, was written again.
        EXPECT_EQ(v.pages().paths(), pictures);
        EXPECT_EQ(v.pages().index(), 1);
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 2 of 3"));
        EXPECT_EQ(albumPage(), StartPageText(StartPageKind::Plain));
        // Stepping on to the third picture shows that the kept list is still in working order.
        v.OnNext();
        EXPECT_TRUE(page().contains(pictures[2]));
    });
}

TEST_F(MainViewer, CancelledBrowserAndYesClosesTheProgram) {
    ModalScript::expect<CPictureBrowserDlg>([](CPictureBrowserDlg& b) { b.OnCancel(); });
    ModalScript::answerMessage(IDYES);
    // Built here and not through run, which would queue an action that never gets its turn, since
    // the window ends right after the start.
    TestViewer viewer;
    // The window ends in the first turn of its loop, before the user could act in it.
    EXPECT_EQ(viewer.DoModal(), IDOK);
    // The early end still goes through the full exit: the settings are saved and the generated
    // page is removed.
    EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("varn.ini")));
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("album.htm")));
}

TEST_F(MainViewer, ASecondRunShowsTheWindowAsItWasWithoutStartingAgain) {
    const QString picture = makePictures(QStringLiteral("C:\\Pics\\"), 1).first();
    // One object for both DoModal calls. The helper run builds a new viewer each time and so could
    // not show what a second run does.
    TestViewer viewer;
    viewer.SetStartFile(picture);
    viewer.onEditPicture = [this](const QString& path) {
        edited << path;
        return EditSessionResult();
    };
    // The first run records how many views and buttons the window has. Equal counts in the second
    // run show that no controls were created again.
    qsizetype views = 0;
    qsizetype buttons = 0;
    ModalScript::expect<TestViewer>([&](TestViewer& v) {
        views = v.findChildren<CWebBrowser2*>().size();
        buttons = v.findChildren<CHoverBitmapButton*>().size();
        v.OnExit();
    });
    EXPECT_EQ(viewer.DoModal(), IDOK);
    ModalScript::expect<TestViewer>([&](TestViewer& v) {
        EXPECT_EQ(v.findChildren<CWebBrowser2*>().size(), views);
        EXPECT_EQ(v.findChildren<CHoverBitmapButton*>().size(), buttons);
        v.OnExit();
    });
    EXPECT_EQ(viewer.DoModal(), IDOK);
    EXPECT_EQ(views, 1);
    // Still one entry after two runs, so the second run did not open the start file in the editor
    // again.
    EXPECT_EQ(edited, QStringList{picture});
}

TEST_F(MainViewer, MosaicListShowsItsPicturesInFileOrder) {
    const QStringList pictures = makePictures(QStringLiteral("C:\\Pics\\"), 2);
    // The list names p02 before p01, the reverse of the alphabetical order, so a list that had
    // been sorted would be noticed.
    const QString pmf = writeFile(
        QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\m.pmf"),
        ("MosaicPicture:" + pictures[1] + "\r\nMosaicPicture:" + pictures[0] + "\r\n").toUtf8());
    run(pictures[0], [&](TestViewer& v) {
        v.LoadMosaicList(pmf);
        EXPECT_EQ(v.pages().paths(), (QStringList{pictures[1], pictures[0]}));
        EXPECT_EQ(label(v, CMainViewerDlg::IDC_PAGE_LABEL), QStringLiteral("page 1 of 2"));
        EXPECT_TRUE(page().contains(pictures[1]));
        // A list file that does not exist empties the pages; the pictures shown before are not
        // kept.
        v.LoadMosaicList(QStringLiteral("C:\\none.pmf"));
        EXPECT_TRUE(v.pages().paths().isEmpty());
        EXPECT_EQ(v.pages().count(), 0);
    });
}

} // namespace
