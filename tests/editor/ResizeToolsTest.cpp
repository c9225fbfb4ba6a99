/*
 * Checks Quick Resize/Rotate and Resize All, from the arithmetic of their lists to the files they
 * leave behind. The dialog tests write pictures to the test machine's disk, register a script that
 * works the controls, run the dialog modally, and then compare result paths, lists, sizes and
 * bytes. Failures are injected by path and messages are announced before the dialog runs, since
 * DoModal returns only when all is over. Much of the work is on Resize All's promises while
 * several pictures are in hand: list order, stopping after one, and leaving originals whole.
 */
#include "CProgressPopupWnd.h"
#include "CQuickResizeRotateDlg.h"
#include "CResizeAllDlg.h"
#include "EditorFixture.h"
#include "ExifFixture.h"
#include "PathParts.h"
#include "ResizeRules.h"
#include "ScreenReader.h"
#include "TemporaryCopies.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "gfx/Parallel.h"
#include "gfx/PictureFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace files = host::files;

namespace {

// Each side is multiplied by the factor and cut, not rounded: 100 x 0.29 in double precision is
// 28.999..., which gives 28. A side that would fall to 0 is kept at 1, as with 1 percent of 50.
TEST(ResizeRules, SidesAreTruncatedFromTheFactorInDoublePrecision) {
    struct Case {
        const char* name;
        int percent;
        QSize picture;
        QSize expected;
    } cases[] = {
        {"29 percent of 100 is 28", 29, {100, 100}, {28, 28}},
        {"half of 1600 x 1200", 50, {1600, 1200}, {800, 600}},
        {"1 percent of 1600 x 1200", 1, {1600, 1200}, {16, 12}},
        {"1 percent of 50 x 50 is kept at 1", 1, {50, 50}, {1, 1}},
        {"half of 2000 x 1500", 50, {2000, 1500}, {1000, 750}},
        {"half of 10 x 10", 50, {10, 10}, {5, 5}},
        {"1 percent of 2000 x 1500", 1, {2000, 1500}, {20, 15}},
        {"1 percent of 10 x 10", 1, {10, 10}, {1, 1}},
        {"100 percent keeps the size", 100, {640, 480}, {640, 480}},
    };
    // The function takes the entry's index in the percent list, not the percentage. The list
    // starts at 100%, so 29 percent is entry 71.
    for (const Case& c : cases)
        EXPECT_EQ(ResizedSize(100 - c.percent, c.picture), c.expected) << c.name;
}

TEST(ResizeRules, ListsRunFromTheTopDown) {
    const QStringList qualities = QualityListTexts();
    ASSERT_EQ(qualities.size(), 100);
    EXPECT_EQ(qualities.at(0), QStringLiteral("High"));
    EXPECT_EQ(qualities.at(1), QStringLiteral("99"));
    EXPECT_EQ(qualities.at(50), QStringLiteral("Medium"));
    EXPECT_EQ(qualities.at(99), QStringLiteral("Low"));
    // With nothing selected the index is -1, and the quality is then the highest, 100, rather than
    // 101 by the list's rule of 100 - index.
    EXPECT_EQ(QualityOfEntry(-1), 100);
    EXPECT_EQ(QualityOfEntry(25), 75);
    const QStringList percents = PercentListTexts();
    ASSERT_EQ(percents.size(), 100);
    EXPECT_EQ(percents.first(), QStringLiteral("100%"));
    EXPECT_EQ(percents.last(), QStringLiteral("1%"));
    EXPECT_EQ(RotateListTexts().size(), 6);
    // The code is not the index: entry 0 gives 0, while entry 1 gives 13 and entry 5 gives 17.
    EXPECT_EQ(TransformationOfEntry(0), 0);
    EXPECT_EQ(TransformationOfEntry(1), 13);
    EXPECT_EQ(TransformationOfEntry(5), 17);
}

// The Quick Resize page is compared whole, so any change to its markup has to be made here too.
// For Resize All only the end of the page, with the size in it, is fixed.
TEST(ResizeRules, PreviewPagesShowTheSizeAndPosition) {
    EXPECT_EQ(QuickResizePreviewPage(QSize(640, 480), QStringLiteral("Original Position")),
              QStringLiteral(
                  "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
                  "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
                  "oncontextmenu=\"return false\"><font color=\"navy\" size=\"5\" "
                  "face=\"Verdana\"><b>Size: <font color=\"black\">640 x 480 pixels<p><font "
                  "color=\"navy\">Position: <font color=\"black\">Original "
                  "Position</b></font></body></html>"));
    EXPECT_TRUE(ResizeAllPreviewPage(QSize(5, 4))
                    .endsWith(QStringLiteral(
                        "<center><font color=\"navy\" size=\"5\" face=\"Verdana\"><b>Size: <font "
                        "color=\"black\">5 x 4 pixels</b></font></center></body></html>")));
}

// Holds the helpers that write pictures and drive both dialogs. The static ones work on a dialog
// that is already open and belong inside a script; quickResize and resizeAll run a whole dialog
// and return its answer.
class ResizeTools : public EditorTest {
protected:
    // Only C:\Pics is made here. A test that needs another folder creates it first.
    void SetUp() override {
        EditorTest::SetUp();
        EXPECT_TRUE(files::createFolder(QStringLiteral("C:\\Pics")).ok());
    }

    // The format is not taken from the path's extension, so a .png path needs "PNG" passed as
    // well. Returns the path, ready to be handed to a dialog.
    QString picture(const QString& path, int width, int height, const char* format = "JPG") {
        return writeFile(path, testpictures::encoded(width, height, format));
    }
    // A path with no readable picture gives 0 x 0, which the midway-failure test relies on to show
    // that no copy was left.
    static QSize sizeOf(const QString& path) { return host::gfx::pictureSize(path); }

    // Quick Resize/Rotate on a picture with the overwrite flag as given; the
    // action chooses, then OK is pressed.
    int quickResize(const QString& path, int overwrite,
                    const std::function<void(CQuickResizeRotateDlg&)>& choose,
                    QString* result = nullptr) {
        CQuickResizeRotateDlg dialog;
        dialog.SetPicturePath(path);
        dialog.overwriteOriginal = overwrite;
        // The script has to be registered before DoModal, which blocks until the dialog is closed.
        // It presses OK itself once the choices are made, so the callback must not.
        ModalScript::expect<CQuickResizeRotateDlg>([&](CQuickResizeRotateDlg& d) {
            choose(d);
            d.clickControl(IDOK);
        });
        const int answer = dialog.DoModal();
        // The path is handed out whatever the answer, because tests of failed or overwriting runs
        // check that no file is left there.
        if (result)
            *result = dialog.GetResultPath();
        return answer;
    }
    // How a box is ticked: by a click, or by a screen reader's toggle.
    enum class Tick { Click, ScreenReader };
    // In Qt a box toggled by code emits toggled but not clicked, so a dialog listening only for
    // clicks would keep its list hidden after a screen reader's toggle. The two ways are kept
    // apart to catch that.
    static void tick(CQuickResizeRotateDlg& d, int id, Tick how) {
        if (how == Tick::Click)
            d.clickControl(id);
        else
            EXPECT_TRUE(toggleByScreenReader(d.control(id)));
    }
    // Expects the box to be unticked: ticking is a toggle, and a second call would clear it and
    // hide the list. The list runs down from 100%, so 50 percent is entry 50 and 29 percent is
    // entry 71.
    static void resizeTo(CQuickResizeRotateDlg& d, int percent, Tick how = Tick::Click) {
        tick(d, CQuickResizeRotateDlg::IDC_RESIZE_BOX, how);
        EXPECT_TRUE(d.resizeList()->isVisibleTo(&d));
        d.resizeList()->setCurrentIndex(100 - percent);
    }
    // Takes an index in the rotate list, not an angle: entry 1 is the turn by 90 degrees.
    static void rotateBy(CQuickResizeRotateDlg& d, int entry, Tick how = Tick::Click) {
        tick(d, CQuickResizeRotateDlg::IDC_ROTATE_BOX, how);
        EXPECT_TRUE(d.rotateList()->isVisibleTo(&d));
        d.rotateList()->setCurrentIndex(entry);
    }

    // Resize All over the list at the percentage; `during` runs while the
    // loop pumps its first events.
    int resizeAll(CResizeAllDlg& dialog, const QStringList& list, int percent,
                  const std::function<void()>& during = {}) {
        dialog.SetPicturePath(list.first());
        dialog.SetFileList(list);
        ModalScript::expect<CResizeAllDlg>([&](CResizeAllDlg& d) {
            // The percentage must be below 100, because entry 0 leaves OK disabled.
            d.percentList()->setCurrentIndex(100 - percent);
            // The timer is queued before OK is clicked so that it is already waiting when the
            // resize loop first pumps events. Queued after the click, it would come too late to
            // see the loop at work.
            if (during)
                QTimer::singleShot(0, during);
            d.clickControl(IDOK);
        });
        return dialog.DoModal();
    }

    // Looks for a visible top-level window with both the title's beginning and a child named after
    // the progress control's id, since the title alone could fit another window. Returns null when
    // no popup is up, so callers test the pointer first.
    static QWidget* progressPopup() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle().startsWith(QLatin1String("Orvane")) &&
                window->findChild<QWidget*>(QString::number(CProgressPopupWnd::IDC_PROGRESS)))
                return window;
        }
        return nullptr;
    }
};

TEST_F(ResizeTools, QuickResizeWritesAHalfSizeCopyAndLeavesThePicture) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    const QByteArray before = readFile(path);
    QString result;
    EXPECT_EQ(quickResize(
                  path, 0,
                  [](CQuickResizeRotateDlg& d) {
                      EXPECT_EQ(d.windowTitle(),
                                QStringLiteral("Quick Resize/Rotate Picture: beach.jpg"));
                      // With neither box ticked there is nothing to do, so OK starts disabled and
                      // the size list hidden. Ticking the box and choosing 50 percent makes the
                      // new size 80 x 60 and turns OK on.
                      EXPECT_FALSE(d.control(IDOK)->isEnabled());
                      EXPECT_TRUE(d.resizeList()->isHidden());
                      resizeTo(d, 50);
                      EXPECT_TRUE(d.control(IDOK)->isEnabled());
                      EXPECT_EQ(d.newSize(), QSize(80, 60));
                  },
                  &result),
              IDOK);
    // The copy goes to the work folder under the picture's own name with _T_ in front. The
    // original is compared byte for byte, as its size alone would not show that it had been
    // encoded again.
    EXPECT_EQ(result, kWork + QStringLiteral("_T_beach.jpg"));
    EXPECT_EQ(sizeOf(result), QSize(80, 60));
    EXPECT_EQ(readFile(path), before);
}

// The boxes show their lists however they are ticked, a screen reader's
// toggle as much as a click.
TEST_F(ResizeTools, ResizeThenRotateTurnsTheHalfSizeCopy) {
    for (Tick how : {Tick::Click, Tick::ScreenReader}) {
        SCOPED_TRACE(int(how));
        const QString path = picture(QStringLiteral("C:\\Pics\\tall.jpg"), 64, 32);
        QString result;
        EXPECT_EQ(quickResize(
                      path, 0,
                      [how](CQuickResizeRotateDlg& d) {
                          resizeTo(d, 50, how);
                          rotateBy(d, 1, how);
                      },
                      &result),
                  IDOK);
        // 64 x 32 is first halved to 32 x 16 and then turned, which swaps the sides to 16 x 32.
        EXPECT_EQ(sizeOf(result), QSize(16, 32));
        EXPECT_EQ(sizeOf(path), QSize(64, 32));
    }
}

TEST_F(ResizeTools, AResizeUncheckedAgainIsNotMade) {
    const QString path = picture(QStringLiteral("C:\\Pics\\wide.jpg"), 64, 32);
    QString page;
    QString result;
    EXPECT_EQ(quickResize(
                  path, 0,
                  [&](CQuickResizeRotateDlg& d) {
                      resizeTo(d, 50);
                      // A second click clears the box. The list still stands at 50 percent, but a
                      // cleared box must count for more than the list's choice, and OK goes off
                      // again.
                      d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
                      EXPECT_FALSE(d.control(IDOK)->isEnabled());
                      rotateBy(d, 1);
                      // The page is read while the dialog is still open. It has to show the full
                      // 64 x 32 again, and the finished picture is 32 x 64: turned, not halved.
                      page = QString::fromUtf8(readFile(d.previewPagePath()));
                  },
                  &result),
              IDOK);
    EXPECT_TRUE(page.contains(QStringLiteral("64 x 32 pixels"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Rotate 90 degrees")));
    EXPECT_EQ(sizeOf(result), QSize(32, 64));
}

TEST_F(ResizeTools, APngCannotBeTurnedAndIsResizedAsPng) {
    const QString path = picture(QStringLiteral("C:\\Pics\\plan.png"), 40, 20, "PNG");
    QString result;
    EXPECT_EQ(quickResize(
                  path, 0,
                  [](CQuickResizeRotateDlg& d) {
                      // Only the resize is offered for a PNG; the rotate box is disabled from the
                      // start.
                      EXPECT_FALSE(d.rotateBox()->isEnabled());
                      EXPECT_TRUE(d.resizeBox()->isEnabled());
                      resizeTo(d, 50);
                      d.qualityList()->setCurrentIndex(50);
                      EXPECT_EQ(d.quality(), 50);
                  },
                  &result),
              IDOK);
    // The first bytes are the PNG signature, which shows that the copy was not turned into a JPEG
    // under a .png name. The escape ends after 89 because P is no hexadecimal digit.
    EXPECT_TRUE(readFile(result).startsWith("\x89PNG"));
    EXPECT_EQ(sizeOf(result), QSize(20, 10));
}

TEST_F(ResizeTools, AnUnreadablePictureOffersNothing) {
    const QString path = writeFile(QStringLiteral("C:\\Pics\\broken.jpg"), "not a picture");
    // Announced before the dialog is set up, as the message comes from loading the picture. With
    // both boxes disabled there is nothing to confirm, and the script leaves by Cancel.
    expectMessage(QStringLiteral("Unable to load: broken.jpg"));
    CQuickResizeRotateDlg dialog;
    dialog.SetPicturePath(path);
    ModalScript::expect<CQuickResizeRotateDlg>([](CQuickResizeRotateDlg& d) {
        EXPECT_FALSE(d.resizeBox()->isEnabled());
        EXPECT_FALSE(d.rotateBox()->isEnabled());
        d.clickControl(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ResizeTools, OverwriteReplacesThePictureInOneStep) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    // The read-only attribute must not stop an overwrite. An injected ReadOnly failure, as in the
    // next test, does stop it.
    EXPECT_TRUE(files::setReadOnly(path, true).ok());
    QString result;
    EXPECT_EQ(quickResize(
                  path, 1, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &result),
              IDOK);
    EXPECT_EQ(sizeOf(path), QSize(80, 60));
    // After an overwrite the result path names no file: the halved picture is now the original's
    // content, and nothing stays in the work folder.
    EXPECT_FALSE(files::exists(result));
}

TEST_F(ResizeTools, AFailedReplaceIsAFailureAndKeepsThePicture) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    const QByteArray before = readFile(path);
    files::injectFailure(path, files::InjectedFailure::ReadOnly);
    expectMessage(QStringLiteral(
        "Unable to resize selected picture.<p>File is in use by another application."));
    // OK was pressed, yet the answer is IDCANCEL, so a caller can tell from the answer alone that
    // nothing was replaced. The original must keep its very bytes.
    EXPECT_EQ(quickResize(path, 1, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }), IDCANCEL);
    files::clearInjectedFailures();
    EXPECT_EQ(readFile(path), before);
}

TEST_F(ResizeTools, AFailedRenderIsAFailureNotAMissingFile) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    // The failure is set on the copy's own path, so the picture can be read but its copy cannot be
    // written. The message therefore lacks the sentence about another application, and no
    // half-written copy may stay.
    files::injectFailure(kWork + QStringLiteral("_T_beach.jpg"), files::InjectedFailure::Full);
    expectMessage(QStringLiteral("Unable to resize selected picture."));
    QString result;
    EXPECT_EQ(quickResize(
                  path, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &result),
              IDCANCEL);
    files::clearInjectedFailures();
    EXPECT_FALSE(files::exists(result));
}

TEST_F(ResizeTools, OurOwnCopyIsResizedInPlace) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    QString copy;
    ASSERT_EQ(quickResize(
                  path, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &copy),
              IDOK);
    // The program knows this file as one it made, and that, not its name, allows the next run to
    // write over it although the overwrite flag is 0.
    EXPECT_TRUE(TemporaryCopies::IsOurs(copy));
    QString second;
    ASSERT_EQ(quickResize(
                  copy, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &second),
              IDOK);
    // Halved twice: 160 x 120 to 80 x 60, then to 40 x 30 in the same file. The second result path
    // names nothing, since no further copy was made.
    EXPECT_EQ(sizeOf(copy), QSize(40, 30));
    EXPECT_FALSE(files::exists(second));
}

// A user's own pictures named like our copies, in their folder and even in
// the work folder, are never taken for ours.
TEST_F(ResizeTools, AUsersOwnTemporaryNamedPictureSurvivesEveryCommand) {
    const QString own = picture(QStringLiteral("C:\\Pics\\_T_beach.jpg"), 60, 40);
    const QString inWork = picture(kWork + QStringLiteral("_T_beach.jpg"), 30, 20);
    const QString beach = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 160, 120);
    const QByteArray ownBytes = readFile(own);
    const QByteArray inWorkBytes = readFile(inWork);

    QString ownCopy;
    ASSERT_EQ(quickResize(
                  own, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &ownCopy),
              IDOK);
    // The keys compare paths, so this shows that the copy of a picture already named _T_beach.jpg
    // is a different file from the picture.
    EXPECT_NE(TemporaryCopies::KeyOf(ownCopy), TemporaryCopies::KeyOf(own));
    QString workCopy;
    ASSERT_EQ(quickResize(
                  inWork, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &workCopy),
              IDOK);
    EXPECT_TRUE(files::exists(workCopy));
    QString beachCopy;
    ASSERT_EQ(quickResize(
                  beach, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &beachCopy),
              IDOK);
    // The plain name _T_beach.jpg is taken in the work folder by the user's own picture, so the
    // copy moves on to a numbered name instead of writing over it.
    EXPECT_EQ(beachCopy, kWork + QStringLiteral("_T_beach (2).jpg"));

    CResizeAllDlg all;
    ASSERT_EQ(resizeAll(all, {own, inWork, beach}, 50), IDOK);
    EXPECT_EQ(all.failedList, QStringList());
    ASSERT_EQ(all.resizedList.size(), 3);
    // A set drops duplicates, so a size of 3 means that each picture got a path of its own, though
    // all three names come down to beach.jpg or _T_beach.jpg.
    EXPECT_EQ(QSet<QString>(all.resizedList.begin(), all.resizedList.end()).size(), 3);
    EXPECT_EQ(readFile(own), ownBytes);
    EXPECT_EQ(readFile(inWork), inWorkBytes);
}

TEST_F(ResizeTools, ResizeAllReplacesEachPictureAndListsTheFailures) {
    const QStringList pictures = {
        picture(QStringLiteral("C:\\Pics\\a.jpg"), 200, 150),
        picture(QStringLiteral("C:\\Pics\\b.png"), 100, 100, "PNG"),
        writeFile(QStringLiteral("C:\\Pics\\c.jpg"), "broken"),
        picture(QStringLiteral("C:\\Pics\\d.jpg"), 10, 10),
        picture(QStringLiteral("C:\\Pics\\e.jpg"), 40, 40),
    };
    // Two kinds of failure are mixed in: c.jpg cannot be read and e.jpg cannot be replaced. A
    // message is expected for e.jpg alone; c.jpg only goes to the failed list.
    files::injectFailure(pictures.at(4), files::InjectedFailure::ReadOnly);
    QString caption;
    expectMessage(QStringLiteral(
        "Unable to resize selected picture.<p>File is in use by another application."));
    CResizeAllDlg dialog;
    dialog.replaceOriginals = 1;
    dialog.SetPicturePath(pictures.first());
    dialog.SetFileList(pictures);
    ModalScript::expect<CResizeAllDlg>([&](CResizeAllDlg& d) {
        EXPECT_FALSE(d.control(IDOK)->isEnabled());
        d.percentList()->setCurrentIndex(50);
        // The size shown is that of the first picture, 200 x 150 halved. At entry 0, which is 100
        // percent, there would be no change to make, and OK goes off again.
        EXPECT_EQ(d.newSize(), QSize(100, 75));
        EXPECT_TRUE(d.control(IDOK)->isEnabled());
        d.percentList()->setCurrentIndex(0);
        EXPECT_FALSE(d.control(IDOK)->isEnabled());
        d.percentList()->setCurrentIndex(50);
        // The zero timer fires at the loop's first pump, when one picture has been finished, so
        // the caption reads 1.
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = progressPopup())
                caption = popup->windowTitle();
        });
        d.clickControl(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    files::clearInjectedFailures();
    EXPECT_EQ(caption, QStringLiteral("Orvane [Resized: 1]"));
    // Both lists keep the order of the input, and failures do not end the run: d.jpg, after the
    // broken c.jpg, is still resized. The input list is empty when the dialog is done.
    EXPECT_EQ(dialog.resizedList, (QStringList{pictures.at(0), pictures.at(1), pictures.at(3)}));
    EXPECT_EQ(dialog.failedList, (QStringList{pictures.at(2), pictures.at(4)}));
    EXPECT_TRUE(dialog.inputList.isEmpty());
    EXPECT_EQ(sizeOf(pictures.at(0)), QSize(100, 75));
    EXPECT_EQ(sizeOf(pictures.at(1)), QSize(50, 50));
    EXPECT_TRUE(readFile(pictures.at(1)).startsWith("\x89PNG"));
    EXPECT_EQ(sizeOf(pictures.at(3)), QSize(5, 5));
    EXPECT_EQ(sizeOf(pictures.at(4)), QSize(40, 40));
}

TEST_F(ResizeTools, ResizeAllGivesPicturesOfOneNameCopiesOfTheirOwn) {
    EXPECT_TRUE(files::createFolder(QStringLiteral("C:\\Trip")).ok());
    const QStringList pictures = {picture(QStringLiteral("C:\\Pics\\beach.jpg"), 40, 20),
                                  picture(QStringLiteral("C:\\Trip\\beach.jpg"), 20, 40)};
    CResizeAllDlg dialog;
    ASSERT_EQ(resizeAll(dialog, pictures, 50), IDOK);
    EXPECT_EQ(dialog.resizedList, (QStringList{kWork + QStringLiteral("_T_beach.jpg"),
                                               kWork + QStringLiteral("_T_beach (2).jpg")}));
    // The two sources have opposite shapes, 40 x 20 and 20 x 40, so the sizes show that each copy
    // was made from the right picture and the second did not replace the first.
    EXPECT_EQ(sizeOf(dialog.resizedList.at(0)), QSize(20, 10));
    EXPECT_EQ(sizeOf(dialog.resizedList.at(1)), QSize(10, 20));
}

TEST_F(ResizeTools, EscStopsResizeAllAfterThePictureInHand) {
    QStringList pictures;
    for (int i = 0; i < 4; ++i)
        pictures << picture(QStringLiteral("C:\\Pics\\p%1.jpg").arg(i), 40, 40);
    CResizeAllDlg dialog;
    dialog.replaceOriginals = 1;
    // Esc is pressed at the first pump, after one picture is done. The answer is still IDOK,
    // because the pictures finished so far are valid results; stoppedEarly is what tells a caller
    // that the list was cut short.
    ASSERT_EQ(resizeAll(dialog, pictures, 50,
                        [] {
                            if (QWidget* popup = progressPopup())
                                QTest::keyClick(popup, Qt::Key_Escape);
                        }),
              IDOK);
    EXPECT_TRUE(dialog.stoppedEarly());
    EXPECT_EQ(dialog.resizedList, QStringList{pictures.first()});
    EXPECT_EQ(sizeOf(pictures.last()), QSize(40, 40));
}

// More pictures than there are cores to work on them at once, with pictures
// that cannot be read and ones that cannot be replaced among them: the
// lists keep the list's order, and each message comes at its picture's
// turn, after the pictures before it were counted.
TEST_F(ResizeTools, ResizeAllFinishesManyPicturesInTheListsOrder) {
    // Twice the cores means that pictures have to wait for a free one. The extra 5 gives at least
    // 7 pictures even on one core, so that indexes 3 and 5, the first of each kind of failure, are
    // always there.
    const int count = 2 * host::gfx::usableCores() + 5;
    QStringList pictures, resized, failed, messageCounts;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("C:\\Pics\\p%1.%2")
                                 .arg(i)
                                 .arg(QLatin1String(i % 4 == 1 ? "png" : "jpg"));
        // The unreadable case is tried first and skips the rest, so an index that fits both rules,
        // such as 33, is expected to fail without a message.
        if (i % 5 == 3) {
            pictures << writeFile(path, "not a picture");
            failed << path;
            continue;
        }
        // Every picture has its own even size, so halving is exact and a result saved to the wrong
        // path would show: picture 4 is 28 x 18 and becomes 14 x 9.
        pictures << picture(path, 20 + 2 * i, 10 + 2 * i, i % 4 == 1 ? "PNG" : "JPG");
        if (i % 7 == 5) {
            files::injectFailure(path, files::InjectedFailure::ReadOnly);
            failed << path;
            // The caption counts pictures gone through, failed ones included. At i = 5 it says 5,
            // although picture 3 could not be read.
            messageCounts << QStringLiteral("Orvane [Resized: %1]").arg(i);
        } else {
            resized << path;
        }
    }
    QStringList captions;
    for (int i = 0; i < messageCounts.size(); ++i) {
        // One catcher is registered for each message. It reads the popup's caption while the
        // message is up, which is the moment when a count running ahead of the list's order would
        // be seen.
        catchMessagePage([&](const QByteArray& page) {
            EXPECT_TRUE(page.contains("Unable to resize selected picture."));
            if (QWidget* popup = progressPopup())
                captions << popup->windowTitle();
        });
    }
    CResizeAllDlg dialog;
    dialog.replaceOriginals = 1;
    ASSERT_EQ(resizeAll(dialog, pictures, 50), IDOK);
    files::clearInjectedFailures();
    EXPECT_FALSE(dialog.stoppedEarly());
    EXPECT_EQ(dialog.resizedList, resized);
    EXPECT_EQ(dialog.failedList, failed);
    // Shows that each message waited for its picture's turn, even if a later picture was finished
    // earlier on another core.
    EXPECT_EQ(captions, messageCounts);
    for (int i = 0; i < count; ++i) {
        if (i % 5 == 3)
            continue;
        const QSize size(20 + 2 * i, 10 + 2 * i);
        EXPECT_EQ(sizeOf(pictures.at(i)), i % 7 == 5 ? size : size / 2) << i;
    }
    // Hidden and system files are listed as well, so that a temporary file left beside a picture
    // cannot escape the count.
    EXPECT_EQ(QDir(files::linuxPath(QStringLiteral("C:\\Pics")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System)
                  .size(),
              count)
        << "nothing is left beside the pictures";
}

// Esc after the first picture while the pictures after it are in hand:
// none of those is written, neither as a copy nor over a picture.
TEST_F(ResizeTools, EscLeavesEveryPictureAfterTheFirstAsItWas) {
    const int count = 2 * host::gfx::usableCores() + 2;
    for (int replace : {0, 1}) {
        QStringList pictures;
        for (int i = 0; i < count; ++i)
            pictures << picture(QStringLiteral("C:\\Pics\\e%1.jpg").arg(i), 40, 40);
        const auto workFiles = [] {
            // The pattern also matches names that go on after .jpg, so leftovers with a longer
            // ending are found too. The list is taken before the run because the copy made in the
            // first round is still in the work folder during the second.
            return QDir(files::linuxPath(kWork))
                .entryList({QStringLiteral("*e*.jpg*")}, QDir::Files | QDir::Hidden);
        };
        const QStringList before = workFiles();
        CResizeAllDlg dialog;
        dialog.replaceOriginals = replace;
        ASSERT_EQ(resizeAll(dialog, pictures, 50,
                            [] {
                                if (QWidget* popup = progressPopup())
                                    QTest::keyClick(popup, Qt::Key_Escape);
                            }),
                  IDOK);
        EXPECT_TRUE(dialog.stoppedEarly());
        ASSERT_EQ(dialog.resizedList.size(), 1) << replace;
        // When replacing, the first picture itself is 20 x 20. Otherwise it stays 40 x 40 and the
        // one new file in the work folder is its copy.
        EXPECT_EQ(sizeOf(pictures.first()), QSize(replace ? 20 : 40, replace ? 20 : 40));
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(sizeOf(pictures.at(i)), QSize(40, 40)) << i;
        EXPECT_EQ(workFiles(),
                  replace ? before
                          : before + QStringList{GetFileNamePart(dialog.resizedList.first())});
        EXPECT_EQ(QDir(files::linuxPath(QStringLiteral("C:\\Pics")))
                      .entryList(QDir::Files | QDir::Hidden)
                      .size(),
                  count);
        for (const QString& path : pictures)
            ASSERT_TRUE(files::deleteFile(path).ok());
    }
}

// What one picture after another would do, where the pictures meet: a
// picture listed twice is halved twice; a read-only picture is made
// writable and replaced; a picture whose folder takes no new file stays
// as it was, its copy in the work folder.
TEST_F(ResizeTools, ResizeAllOverPicturesThatMeet) {
    ASSERT_TRUE(files::createFolder(QStringLiteral("C:\\Locked")).ok());
    const QString twice = picture(QStringLiteral("C:\\Pics\\twice.jpg"), 80, 40);
    const QString readOnly = picture(QStringLiteral("C:\\Pics\\readonly.jpg"), 40, 40);
    ASSERT_TRUE(files::setReadOnly(readOnly, true).ok());
    const QString locked = picture(QStringLiteral("C:\\Locked\\locked.jpg"), 60, 40);
    // The failure lies on the folder, not on the picture, so locked.jpg can be read and resized
    // and only putting the result in its place fails.
    files::injectFailure(QStringLiteral("C:\\Locked"), files::InjectedFailure::ReadOnly);
    expectMessage(QStringLiteral(
        "Unable to resize selected picture.<p>File is in use by another application."));
    CResizeAllDlg dialog;
    dialog.replaceOriginals = 1;
    ASSERT_EQ(resizeAll(dialog, {twice, readOnly, twice, locked}, 50), IDOK);
    files::clearInjectedFailures();
    // The picture listed twice is reported twice. Its second pass must start from the result of
    // the first: 80 x 40 becomes 40 x 20 and then 20 x 10. Working both from the original would
    // leave 40 x 20.
    EXPECT_EQ(dialog.resizedList, (QStringList{twice, readOnly, twice}));
    EXPECT_EQ(dialog.failedList, QStringList{locked});
    EXPECT_EQ(sizeOf(twice), QSize(20, 10));
    EXPECT_EQ(sizeOf(readOnly), QSize(20, 20));
    const host::Result<files::FileInfo> info = files::fileInfo(readOnly);
    ASSERT_TRUE(info.ok());
    // The attribute was cleared to allow the replacement and is not set again afterwards.
    EXPECT_FALSE(info->readOnly);
    EXPECT_EQ(sizeOf(locked), QSize(60, 40));
    // Although the picture counts as failed, its finished half-size copy stays where the user can
    // still get at it.
    EXPECT_EQ(sizeOf(kWork + QStringLiteral("_T_locked.jpg")), QSize(30, 20));
}

// A picture whose work fails after it was read, while the pictures beside
// it are in hand: it keeps every byte it had, nothing of it is left beside
// it, and the pictures around it are resized as ever.
TEST_F(ResizeTools, APictureThatFailsMidwayKeepsItsOriginal) {
    const struct {
        const char* what;
        bool workFolderFull;
        bool inUse;
        bool copyKept; // the resized copy stays in the work folder, with the message
    } cases[] = {
        {"its folder is full", false, false, true},
        {"its folder and the work folder are full", true, false, false},
        {"it is in use", false, true, false},
    };
    ASSERT_TRUE(files::createFolder(QStringLiteral("C:\\Mid")).ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mid = picture(QStringLiteral("C:\\Mid\\mid.jpg"), 60, 40);
        const QByteArray original = readFile(mid);
        QStringList pictures;
        for (int i = 0; i < 2 * host::gfx::usableCores(); ++i)
            pictures << picture(QStringLiteral("C:\\Pics\\m%1.jpg").arg(i), 40, 40);
        // Second in the list, so one picture comes before it and the others follow, some of them
        // in hand when it fails.
        pictures.insert(1, mid);
        if (c.inUse)
            files::injectFailure(mid, files::InjectedFailure::InUse);
        else
            files::injectFailure(QStringLiteral("C:\\Mid"), files::InjectedFailure::Full);
        // With the work folder full as well there is no place for the copy, so none is kept and no
        // message is expected.
        if (c.workFolderFull)
            files::injectFailure(kWork, files::InjectedFailure::Full);
        if (c.copyKept)
            expectMessage(QStringLiteral(
                "Unable to resize selected picture.<p>File is in use by another application."));
        CResizeAllDlg dialog;
        dialog.replaceOriginals = 1;
        ASSERT_EQ(resizeAll(dialog, pictures, 50), IDOK);
        files::clearInjectedFailures();
        EXPECT_EQ(dialog.failedList, QStringList{mid});
        EXPECT_EQ(dialog.resizedList.size(), pictures.size() - 1);
        EXPECT_EQ(readFile(mid), original);
        // The folder may hold the picture and nothing else, hidden files included, so a
        // replacement that was begun has to be cleared away.
        EXPECT_EQ(QDir(files::linuxPath(QStringLiteral("C:\\Mid")))
                      .entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("mid.jpg")});
        const QString copy = kWork + QStringLiteral("_T_mid.jpg");
        // 0 x 0 means that there is no readable copy at this path.
        EXPECT_EQ(sizeOf(copy), c.copyKept ? QSize(30, 20) : QSize(0, 0));
        for (const QString& path : pictures) {
            EXPECT_EQ(sizeOf(path), path == mid ? QSize(60, 40) : QSize(20, 20))
                << path.toStdString();
            ASSERT_TRUE(files::deleteFile(path).ok());
        }
        // The copy has to go before the next case, which expects nothing at this path and would
        // otherwise find the 30 x 20 picture from this one.
        if (c.copyKept) {
            ASSERT_TRUE(files::deleteFile(copy).ok());
        }
    }
}

TEST_F(ResizeTools, ADriveRemovedDuringResizeAllEndsTheDialogOnlyAfterTheLoop) {
    QStringList pictures;
    for (int i = 0; i < 3; ++i)
        pictures << picture(QStringLiteral("C:\\Pics\\p%1.jpg").arg(i), 40, 40);
    CResizeAllDlg dialog;
    dialog.SetWatchedFolder(QStringLiteral("C:\\"));
    dialog.replaceOriginals = 1;
    // Starts as true so that the test fails if the callback never runs, instead of passing without
    // having looked.
    bool endedDuringLoop = true;
    ASSERT_EQ(resizeAll(dialog, pictures, 50,
                        [&] {
                            // Bit 0 of the mask is drive A, so bit 2 is C, the drive of the
                            // watched folder. The dialog must stay open while its loop is still
                            // running, and close with IDCANCEL once the picture in hand is
                            // finished.
                            dialog.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 2});
                            endedDuringLoop = dialog.isEnded();
                        }),
              IDCANCEL);
    EXPECT_FALSE(endedDuringLoop);
    EXPECT_TRUE(dialog.stoppedEarly());
    EXPECT_EQ(dialog.resizedList, QStringList{pictures.first()});
}

TEST_F(ResizeTools, ResizeAllClosesWhenItsRootDriveGoes) {
    CResizeAllDlg dialog;
    dialog.SetWatchedFolder(QStringLiteral("E:\\"));
    dialog.SetPicturePath(picture(QStringLiteral("C:\\Pics\\a.jpg"), 20, 20));
    ModalScript::expect<CResizeAllDlg>([](CResizeAllDlg& d) {
        // Bit 5 is drive F, which is not the watched one: the broadcast is accepted, but the
        // dialog stays. Bit 4 is E, the watched folder's drive, and ends it even though the
        // picture itself lies on C.
        EXPECT_TRUE(d.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 5}));
        EXPECT_FALSE(d.isEnded());
        d.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4});
        EXPECT_TRUE(d.isEnded());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ResizeTools, QuickResizeClosesWhenItsPictureGoesWithItsDrive) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 40, 30);
    CQuickResizeRotateDlg dialog;
    dialog.SetPicturePath(path);
    ModalScript::expect<CQuickResizeRotateDlg>([&](CQuickResizeRotateDlg& d) {
        // The same broadcast is sent twice and only the picture's presence changes in between. The
        // mask names E while the picture is on C, so what closes this dialog is the picture being
        // gone, not the drive's letter.
        d.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4});
        EXPECT_FALSE(d.isEnded());
        files::injectFailure(path, files::InjectedFailure::Missing);
        d.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << 4});
        EXPECT_TRUE(d.isEnded());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ResizeTools, ResizeAllResizesItsOwnCopiesInPlace) {
    const QString path = picture(QStringLiteral("C:\\Pics\\beach.jpg"), 80, 40);
    CResizeAllDlg first;
    ASSERT_EQ(resizeAll(first, {path}, 50), IDOK);
    ASSERT_EQ(first.resizedList.size(), 1);
    const QString copy = first.resizedList.first();
    CResizeAllDlg second;
    ASSERT_EQ(resizeAll(second, {copy}, 50), IDOK);
    // The replace flag is not set here, yet the copy is resized where it stands, because the
    // program made it. It goes from 40 x 20 to 20 x 10 and the user's picture stays at 80 x 40.
    EXPECT_EQ(second.resizedList, QStringList{copy});
    EXPECT_EQ(sizeOf(copy), QSize(20, 10));
    EXPECT_EQ(sizeOf(path), QSize(80, 40));
}

TEST_F(ResizeTools, APictureResizedInItsPlaceKeepsItsCameraRecordAndACopyLeavesIt) {
    // Puts an Exif segment into a fresh 160 x 120 JPEG, with the same size noted in the record, so
    // a record copied over unchanged would show the old numbers.
    const auto camera = [this](const QString& path) {
        return writeFile(path,
                         exiffixture::withExifSegment(
                             testpictures::encoded(160, 120, "JPG"),
                             exiffixture::cameraTiff(exiffixture::Order::Motorola, 160, 120)));
    };
    const auto recordOf = [this](const QString& path) {
        return exiffixture::readBack(exiffixture::exifRecordOfFile(readFile(path)));
    };
    const auto expectKept = [&](const QString& path, const char* what) {
        const exiffixture::ReadBack read = recordOf(path);
        // Inside a lambda ASSERT_TRUE leaves only the lambda, which keeps the lookups below from
        // running on a record that was not read; the test itself goes on.
        ASSERT_TRUE(read.ok) << what;
        EXPECT_EQ(read.texts.at(0x0110), QByteArray("Canon PowerShot A80")) << what;
        EXPECT_EQ(read.texts.at(0x9003), QByteArray("2005:07:14 10:30:00")) << what;
        EXPECT_EQ(read.first.at(0x0112), 1u) << what;
        // These are the record's pixel width and height. They must follow the resize to 80 x 60,
        // while the camera model and the date taken stay as they were.
        EXPECT_EQ(read.exif.at(0xA002), 80u) << what;
        EXPECT_EQ(read.exif.at(0xA003), 60u) << what;
        EXPECT_EQ(read.nextLink, 0u) << what;
    };

    // Resize All over the pictures themselves, and Quick Resize told to overwrite.
    const QString replaced = camera(QStringLiteral("C:\\Pics\\replaced.jpg"));
    CResizeAllDlg all;
    all.replaceOriginals = 1;
    EXPECT_EQ(resizeAll(all, {replaced}, 50), IDOK);
    expectKept(replaced, "Resize All in place");
    const QString overwritten = camera(QStringLiteral("C:\\Pics\\overwritten.jpg"));
    EXPECT_EQ(quickResize(overwritten, 1, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }), IDOK);
    expectKept(overwritten, "Quick Resize over the picture");

    // Copies made for an album or an e-mail go without it.
    const QString kept = camera(QStringLiteral("C:\\Pics\\kept.jpg"));
    CResizeAllDlg copies;
    EXPECT_EQ(resizeAll(copies, {kept}, 50), IDOK);
    ASSERT_EQ(copies.resizedList.size(), 1);
    // Copies carry no readable record at all, and the check at the end makes sure that the
    // original they were made from still has its own.
    EXPECT_FALSE(recordOf(copies.resizedList.first()).ok);
    QString copy;
    EXPECT_EQ(quickResize(
                  kept, 0, [](CQuickResizeRotateDlg& d) { resizeTo(d, 50); }, &copy),
              IDOK);
    EXPECT_FALSE(recordOf(copy).ok);
    EXPECT_TRUE(recordOf(kept).ok);
}

} // namespace
