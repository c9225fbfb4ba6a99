/*
 * Drives the main window's file commands by key presses: delete, paste from the clipboard and set
 * as wallpaper. The tests write pictures to the test machine's disk, and run() opens the window on
 * them and hands it to the test's action. The action first queues the answers to the coming
 * questions and dialogs and then presses the key, because the press does not return until they are
 * closed. What the command left on the disk, in the keyword store or in the registry is mostly
 * checked after the window has closed. One test opens the capture dialog without the main window.
 */
#include "CHoverBitmapButton.h"
#include "CHtmlMessageDlg.h"
#include "CKeywordStore.h"
#include "CMainViewerDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "CScreenCaptureDlg.h"
#include "CWebBrowser2.h"
#include "CaptureFiles.h"
#include "MessagePages.h"
#include "ScreenReader.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "Wallpaper.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "registry/Registry.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace files = host::files;

namespace {

const QString kCaptures = QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\");

// Opens the two capture paths to the tests and changes no behaviour.
class TestViewer : public CMainViewerDlg {
public:
    using CMainViewerDlg::captureBitmapPath_;
    using CMainViewerDlg::captureJpegPath_;
};

// Insert, F5 and Delete of the main window, on pictures opened with F3.
class ViewerFileCommands : public MachineTest {
protected:
    // File names count from 1 and list indexes from 0, so the picture at index 2 is p3.jpg.
    QStringList makePictures(int count, int width = 40, int height = 30) {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << writeFile(QStringLiteral("C:\\Pics\\p%1.jpg").arg(i),
                               testpictures::encoded(width, height, "JPG"));
        return paths;
    }

    // The main window with these pictures in its list (the first shown), the
    // action once it has started.
    void run(const QStringList& pictures, const std::function<void(TestViewer&)>& action,
             const QString& version = QStringLiteral("XP")) {
        TestViewer viewer;
        viewer.SetWindowsVersion(version);
        viewer.SetStartFile(pictures.first());
        // No editor opens for the start picture; the default result lets the main window show it
        // at once.
        viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
        ModalScript::expect<TestViewer>([&](TestViewer& v) {
            // The start file brings in the first picture alone. For a longer list, the picker's
            // answer is queued and F3 then opens them together, before the action runs.
            if (pictures.size() > 1) {
                ModalScript::answerPicker(pictures);
                press(v, Qt::Key_F3);
            }
            action(v);
        });
        viewer.DoModal();
    }
    static void press(CMainViewerDlg& viewer, Qt::Key key) {
        // The key goes to the embedded browser control and not to the window, so each press also
        // checks that the command gets from there to the main window.
        QTest::keyClick(viewer.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER), key);
    }
    static QString pageLabel(CMainViewerDlg& viewer) {
        return viewer.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->text();
    }
    // The next HTML message box must show this text.
    void expectMessage(const QString& text) {
        // The text is captured by value, because the box opens after this function has returned.
        // The page file is compared with the page MessagePageText makes of the same text.
        ModalScript::expect<CHtmlMessageDlg>([this, text](CHtmlMessageDlg& box) {
            EXPECT_EQ(QString::fromUtf8(readFile(box.GetPageFile())), MessagePageText(text));
        });
    }
    // Gives the latest question asked, or an empty string if there was none.
    QString lastQuestion() const {
        return ModalScript::messages().empty() ? QString() : ModalScript::messages().back().text;
    }
};

// Deleting index 2 of five leaves four and shows index 1, so the label reads "page 2 of 4".
// Deleting index 0 stays at 0, where the next picture has moved up. With nothing left, the index
// is -1.
TEST_F(ViewerFileCommands, DeleteShowsTheNeighbourOrTheStartPage) {
    struct Case {
        const char* name;
        int count;
        int index; // the picture deleted
        int shownAfter;
        const char* label;
    } cases[] = {
        {"the third of five shows the new second", 5, 2, 1, "page 2 of 4"},
        {"the first of five shows the new first", 5, 0, 0, "page 1 of 4"},
        {"the only picture leaves the start page", 1, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList pictures = makePictures(c.count);
        const QString doomed = pictures.at(c.index);
        {
            // The block ends this store before the viewer starts. The second keyword belongs to
            // the last picture's path with an "x" added, so a removal that matched only the
            // beginning of a path would take it too.
            CKeywordStore keywords;
            keywords.SetKeyword(doomed, QStringLiteral("sea"));
            keywords.SetKeyword(pictures.last() + QStringLiteral("x"), QStringLiteral("kept"));
            ASSERT_TRUE(keywords.Save().ok());
        }
        run(pictures, [&](TestViewer& v) {
            // The first picture is shown at the start, so as many presses of Right as the index
            // bring up the one to delete.
            for (int i = 0; i < c.index; ++i)
                press(v, Qt::Key_Right);
            ModalScript::answerMessage(IDYES);
            press(v, Qt::Key_Delete);
            // The question names the file without its folder, and the spaces at its end are part
            // of the text.
            EXPECT_EQ(
                lastQuestion(),
                QStringLiteral("Are you sure you want to delete p%1.jpg?    ").arg(c.index + 1));
            EXPECT_EQ(v.pages().index(), c.shownAfter);
            EXPECT_EQ(v.pages().count(), c.count - 1);
            if (c.shownAfter >= 0) {
                EXPECT_EQ(pageLabel(v), QLatin1String(c.label));
                EXPECT_FALSE(v.pages().paths().contains(doomed));
            } else {
                // The page on the disk must still be a complete one, now that there is no picture
                // to show.
                EXPECT_TRUE(QString::fromUtf8(readFile(QStringLiteral(
                                                  "C:\\Program Files\\Orvane\\Albums\\album.htm")))
                                .contains(QStringLiteral("<html>")));
                EXPECT_FALSE(v.button(ViewerButton::Next)->isEnabled());
                EXPECT_FALSE(v.button(ViewerButton::SlideShow)->isEnabled());
            }
        });
        EXPECT_FALSE(files::exists(doomed));
        // A new store is asked, so the answer comes from what was saved and not from the object
        // filled above.
        CKeywordStore keywords;
        EXPECT_EQ(keywords.FindKeyword(doomed), QString());
        EXPECT_EQ(keywords.FindKeyword(pictures.last() + QStringLiteral("x")),
                  QStringLiteral("kept"));
        // The cases share file names, so the rest are removed before the next one. The picture
        // already deleted makes its call fail, which is ignored.
        for (const QString& path : pictures)
            files::deleteFile(path).ignore(host::Because::CleanUp);
    }
}

// The start page that follows the last picture shows no picture, and so no
// size it was shown at.
TEST_F(ViewerFileCommands, DeletingTheLastPictureForgetsItsSize) {
    const QStringList pictures = makePictures(1);
    run(pictures, [&](TestViewer& v) {
        ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
            // Row 49 is 50 percent, as the list starts at 1. The signal has to be emitted by hand.
            d.percentList()->setCurrentIndex(49);
            emit d.percentList()->activated(49);
            d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
        });
        v.clickControl(CMainViewerDlg::IDC_RESIZE);
        // The label must be there first; otherwise the check that it is empty after the deletion
        // would prove nothing.
        ASSERT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_SIZE_LABEL)->text(),
                  QStringLiteral("image size 50%"));
        ModalScript::answerMessage(IDYES);
        press(v, Qt::Key_Delete);
        EXPECT_EQ(v.pages().count(), 0);
        EXPECT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_SIZE_LABEL)->text(), QString());
        EXPECT_EQ(v.zoom().percent(), 100);
    });
}

TEST_F(ViewerFileCommands, DeleteTakesReadOnlyPicturesAndReportsOnesInUse) {
    const QStringList pictures = makePictures(2);
    // The first picture is read-only and must still be deleted. The second is made to fail as if
    // another program had it open.
    EXPECT_TRUE(files::setReadOnly(pictures.at(0), true).ok());
    files::injectFailure(pictures.at(1), files::InjectedFailure::InUse);
    run(pictures, [&](TestViewer& v) {
        ModalScript::answerMessage(IDYES);
        press(v, Qt::Key_Delete);
        // The read-only picture is gone, which makes the one in use the picture shown for the next
        // two presses.
        EXPECT_EQ(v.pages().paths(), QStringList{pictures.at(1)});
        ModalScript::answerMessage(IDYES);
        expectMessage(QStringLiteral("Unable to delete C:\\Pics\\p2.jpg. "));
        press(v, Qt::Key_Delete);
        // A failed deletion must leave the entry in the list, since the file is still there.
        EXPECT_EQ(v.pages().paths(), QStringList{pictures.at(1)});
        // Answering No ends the command before the file is touched, so no message about a failure
        // is queued.
        ModalScript::answerMessage(IDNO);
        press(v, Qt::Key_Delete);
        EXPECT_EQ(v.pages().count(), 1);
    });
    EXPECT_FALSE(files::exists(pictures.at(0)));
}

TEST_F(ViewerFileCommands, DeleteNeverRemovesAFolderNamedLikeAPicture) {
    const QStringList pictures = makePictures(1);
    const QString folder = QStringLiteral("C:\\Pics\\album.jpg");
    ASSERT_TRUE(files::createFolder(folder).ok());
    run({pictures.first(), folder}, [&](TestViewer& v) {
        ASSERT_EQ(v.pages().paths().size(), 2);
        press(v, Qt::Key_Right);
        // No answer to a question is queued: a folder is refused without asking first. The entry
        // stays in the list and the folder on the disk.
        expectMessage(QStringLiteral("Unable to delete C:\\Pics\\album.jpg. "));
        press(v, Qt::Key_Delete);
        EXPECT_EQ(v.pages().paths().size(), 2);
    });
    EXPECT_TRUE(files::isFolder(folder));
}

TEST_F(ViewerFileCommands, InsertWithoutAPictureOnTheClipboardSaysSo) {
    // Text on the clipboard is content, but not a picture, so the command must stop before the
    // save dialog and leave the capture path empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    run(makePictures(1), [&](TestViewer& v) {
        expectMessage(QStringLiteral("The clipboard does not have an image."));
        press(v, Qt::Key_Insert);
        EXPECT_TRUE(v.captureJpegPath_.isEmpty());
    });
}

TEST_F(ViewerFileCommands, CapturesOfOneDayAreNamedByTheDateAndKeptApart) {
    // A fixed clock makes the file names predictable, with the month first: 07-04-2005.
    host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 30)));
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(qRgb(10, 120, 200));
    QStringList jpegs;
    run(makePictures(3), [&](TestViewer& v) {
        for (int capture = 0; capture < 2; ++capture) {
            // The picture is put on the clipboard anew for each pass. On the second pass the day's
            // name is already taken, so the new files get " (2)".
            QGuiApplication::clipboard()->setImage(shot);
            ModalScript::expect<CScreenCaptureDlg>([](CScreenCaptureDlg& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Save Image from Clipboard"));
                d.clickControl(IDOK);
            });
            press(v, Qt::Key_Insert);
            jpegs << v.captureJpegPath_;
            // The capture replaces the three pictures that were open instead of joining them.
            EXPECT_EQ(v.pages().paths(), QStringList{v.captureJpegPath_});
            EXPECT_EQ(pageLabel(v), QStringLiteral("page 1 of 1"));
        }
        EXPECT_EQ(v.captureBitmapPath_, kCaptures + QStringLiteral("07-04-2005 (2).bmp"));
    });
    EXPECT_EQ(jpegs, (QStringList{kCaptures + QStringLiteral("07-04-2005.jpg"),
                                  kCaptures + QStringLiteral("07-04-2005 (2).jpg")}));
    for (const QString& jpeg : jpegs) {
        EXPECT_EQ(host::gfx::pictureSize(jpeg), QSize(64, 48));
        // Cutting the four characters of ".jpg" gives the common name; a bitmap must lie beside
        // each JPEG.
        EXPECT_TRUE(files::exists(jpeg.chopped(4) + QStringLiteral(".bmp")));
    }
}

TEST_F(ViewerFileCommands, ScreenCaptureNamesByTheClockAndForgetsACancel) {
    // The last minute of one day and the first of another show that the time has no part in the
    // name.
    EXPECT_EQ(CaptureNameFor(QDateTime(QDate(2005, 7, 4), QTime(23, 59))),
              QStringLiteral("07-04-2005"));
    EXPECT_EQ(CaptureNameFor(QDateTime(QDate(2026, 12, 18), QTime(0, 0))),
              QStringLiteral("12-18-2026"));
    CScreenCaptureDlg capture;
    ModalScript::expect<CScreenCaptureDlg>([](CScreenCaptureDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Screen Capture"));
        // Each click flips the value: two clicks lead back to 0 and the third gives 1.
        d.clickControl(CScreenCaptureDlg::IDC_EMAIL);
        d.clickControl(CScreenCaptureDlg::IDC_EMAIL);
        EXPECT_EQ(d.email, 0);
        d.clickControl(CScreenCaptureDlg::IDC_EMAIL);
        EXPECT_EQ(d.email, 1);
        // A screen reader's toggle counts as a click does.
        ASSERT_TRUE(toggleByScreenReader(d.control(CScreenCaptureDlg::IDC_EMAIL)));
        EXPECT_EQ(d.email, 0);
        ASSERT_TRUE(toggleByScreenReader(d.control(CScreenCaptureDlg::IDC_EMAIL)));
        EXPECT_EQ(d.email, 1);
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(capture.DoModal(), IDCANCEL);
    // The value was 1 when Cancel was clicked, so 0 here shows that the cancel dropped it.
    EXPECT_EQ(capture.email, 0);
    EXPECT_TRUE(capture.GetPictureName().isEmpty());
}

// The system folder depends on the version text: XP, 2000 and 98 each have their own, while Vista
// gets the root of the drive.
TEST_F(ViewerFileCommands, WallpaperGoesIntoTheVersionsSystemFolder) {
    struct Case {
        const char* version;
        const char* file;
    } cases[] = {
        {"XP", "C:\\WINDOWS\\system32\\wallpaper.bmp"},
        {"2000", "C:\\WINNT\\system32\\wallpaper.bmp"},
        {"98", "C:\\WINDOWS\\system\\wallpaper.bmp"},
        {"Vista", "C:\\wallpaper.bmp"},
    };
    const QStringList pictures = makePictures(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString file = QLatin1String(c.file);
        EXPECT_EQ(WallpaperFileFor(QLatin1String(c.version)), file);
        // Keeps the backslash at the end. For the Vista row this leaves just the drive.
        const QString folder = file.left(file.lastIndexOf(u'\\') + 1);
        QString path;
        // Creates the folders from the top down, for XP the drive, then WINDOWS, then system32.
        // Levels that exist already report an error, which is ignored.
        for (const QString& part : folder.split(u'\\', Qt::SkipEmptyParts)) {
            path += part + u'\\';
            files::createFolder(path).ignore(host::Because::AlreadyThere);
        }
        run(
            pictures,
            [&](TestViewer& v) {
                // One question is enough here, because a picture of 40 x 30 is smaller than the
                // screen and no smaller copy is offered.
                ModalScript::answerMessage(IDYES);
                expectMessage(QStringLiteral("p1.jpg was set as your desktop wallpaper."));
                press(v, Qt::Key_F5);
                // The question is still the latest entry although the message box came after it,
                // so HTML boxes are not recorded among the messages.
                EXPECT_EQ(ModalScript::messages().back().text,
                          QStringLiteral("Do you want to set p1.jpg as your wallpaper?    "));
            },
            QLatin1String(c.version));
        // A bitmap file begins with "BM", so this shows that the JPEG was converted and not merely
        // copied under another name.
        EXPECT_TRUE(readFile(file).startsWith("BM"));
        EXPECT_EQ(host::gfx::pictureSize(file), QSize(40, 30));
        // Windows keeps the path of the desktop picture in this value, so it must name the file
        // just written.
        const auto stored = host::registry::queryValue(host::registry::Hive::CurrentUser,
                                                       QStringLiteral("Control Panel\\Desktop"),
                                                       QStringLiteral("Wallpaper"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->text(), file);
    }
}

TEST_F(ViewerFileCommands, ALargePictureIsOfferedASmallerCopyForTheWallpaper) {
    // Twice the 1024 x 768 screen in both directions, which brings up the second question.
    const QStringList pictures = makePictures(1, 2048, 1536);
    const QByteArray before = readFile(pictures.first());
    run(pictures, [&](TestViewer& v) {
        // The first Yes confirms the wallpaper, the second accepts the smaller copy.
        ModalScript::answerMessage(IDYES);
        ModalScript::answerMessage(IDYES);
        ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& d) {
            EXPECT_EQ(d.overwriteOriginal, 0);
            d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
            // Row 50 halves the picture here, 2048 x 1536 to 1024 x 768. In the Resize command's
            // list, 50 percent is row 49.
            d.resizeList()->setCurrentIndex(50);
            d.clickControl(IDOK);
        });
        expectMessage(QStringLiteral("p1.jpg was set as your desktop wallpaper."));
        press(v, Qt::Key_F5);
        const auto& asked = ModalScript::messages();
        // Two questions must have been asked, and the last index below is worked out from the
        // size, which an empty list would not allow.
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[asked.size() - 1].text,
                  QStringLiteral("Your Screen Resolution is: 1024 by 768.\nYour Picture "
                                 "Resolution is: 2048 by 1536\n\nDo you want to adjust your "
                                 "picture resolution?    \nYour original picture will NOT be "
                                 "changed."));
    });
    EXPECT_EQ(host::gfx::pictureSize(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp")),
              QSize(1024, 768));
    EXPECT_EQ(readFile(pictures.first()), before);
    // The smaller copy served only to make the wallpaper file.
    EXPECT_TRUE(files::listFolder(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\_T_*.*"))
                    .entries.empty());

    // Declining the smaller copy, or closing the resizer, keeps the picture's own size.
    run(pictures, [&](TestViewer& v) {
        ModalScript::answerMessage(IDYES);
        ModalScript::answerMessage(IDYES);
        // Both questions are answered Yes, but the resizer is cancelled. The user is told that the
        // size stayed as it was, and the wallpaper is set all the same, so two messages follow in
        // this order.
        ModalScript::expect<CQuickResizeRotateDlg>(
            [](CQuickResizeRotateDlg& d) { d.clickControl(IDCANCEL); });
        expectMessage(QStringLiteral("Picture's size was not changed."));
        expectMessage(QStringLiteral("p1.jpg was set as your desktop wallpaper."));
        press(v, Qt::Key_F5);
    });
    // The full size also shows that the 1024 x 768 file from the first run was replaced.
    EXPECT_EQ(host::gfx::pictureSize(QStringLiteral("C:\\WINDOWS\\system32\\wallpaper.bmp")),
              QSize(2048, 1536));
}

TEST_F(ViewerFileCommands, NothingIsDoneWithoutAPicture) {
    run(makePictures(1), [&](TestViewer& v) {
        // Deleting the one picture is the way to an empty list with the window still open.
        ModalScript::answerMessage(IDYES);
        press(v, Qt::Key_Delete);
        ASSERT_EQ(v.pages().count(), 0);
        expectMessage(QStringLiteral("Please select a picture first."));
        press(v, Qt::Key_F5);
        // No question is queued for this Delete: the missing picture is noticed before anything is
        // asked.
        expectMessage(QStringLiteral("Please select a picture first."));
        press(v, Qt::Key_Delete);
    });
}

} // namespace
