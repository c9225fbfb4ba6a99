/*
 * Drives the picture browser through its public handlers, synthetic keys and mouse clicks, then
 * checks the rows, the preview page, painted pixels and files on disk. Each test first lays its
 * files on drive D:, since the browser lists them as it opens, then hands run() a lambda that
 * works on the open window. Dialogs opened from inside that lambda are modal, so their script is
 * queued with ModalScript before the command that opens them. Decodes finish independently of
 * painting, so the pixel and decode-count tests repaint until a condition holds. What outlives the
 * window, such as DoModal's result and keywords.ini, is checked after run() returns.
 */
#include "HeldDecodes.h"
#include "PictureBrowserFixture.h"
#include "ScreenReader.h"
#include "TestWait.h"

#include <functional>

namespace {

using namespace browsertest;

// The browser writes this file when it is destroyed, so tests that read it close the browser's
// scope first.
const char* const kKeywordsFile = "C:\\Program Files\\Orvane\\Albums\\keywords.ini";

// A paint draws the pictures decoded by then and leaves the rest to a later
// one: the window is painted until it shows what `shown` looks for (or for
// a while), however long the decodes take.
QImage grabOnceShown(Browser& browser, const std::function<bool(const QImage&)>& shown) {
    // Kept outside the lambda so that the last frame survives the wait. On a timeout the caller
    // still gets that frame, and its own pixel checks then show what was missing.
    QImage shot;
    waitFor(
        [&] {
            shot = browser.grab().toImage();
            return shown(shot);
        },
        20000);
    return shot;
}

// Painted until the cache has taken in `count` decodes in all.
bool paintUntilDecoded(Browser& browser, int count) {
    // The count is cumulative and compared with >=, so one decode too many also ends the wait.
    // Callers that need an exact number follow up with an equality check, which also catches a
    // timeout where the returned bool is ignored.
    return waitFor(
        [&] {
            browser.grab();
            return browser.pictureArea().cache().decodeCount() >= count;
        },
        20000);
}

// Covers which names are listed, how sizes are shown and when Edit is enabled. The list accepts
// more than Edit does: "odd.pg," gets a row but leaves the button disabled.
TEST_F(PictureBrowserTest, PictureListRowsAndTheEditRule) {
    writeFile("D:\\P\\small.jpg", QByteArray(1000, 'x'));
    writeFile("D:\\P\\big.jpg", QByteArray(1536, 'x'));
    writeFile("D:\\P\\odd.pg,", QByteArray(10, 'x')); // "pg," is in the type list
    // This name and the next end in a listed type but have no dot before it, so neither may appear
    // among the rows.
    writeFile("D:\\P\\photogif", QByteArray(10, 'x'));
    writeFile("D:\\P\\gif", QByteArray(10, 'x'));
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        auto* list = b.control<PictureListWidget>(Browser::IDC_PICTURES);
        EXPECT_EQ(rows(b), (QStringList{"big.jpg", "odd.pg,", "small.jpg"}));
        // Sizes are cut down to whole kilobytes, not rounded: 1536 / 1024 = 1.5 shows as 1KB.
        // Below 1024 the bytes are shown as they are, as with 1000B in the last row.
        EXPECT_EQ(list->topLevelItem(0)->text(2), "1KB");
        EXPECT_EQ(list->topLevelItem(2)->text(2), "1000B");
        EXPECT_EQ(list->headerItem()->text(0), "File Name");
        EXPECT_EQ(list->columnWidth(1), 77);
        EXPECT_TRUE(enabled(b, Browser::IDC_EDIT));
        // Rows are in name order, so the steps go from big.jpg to odd.pg, and then to small.jpg.
        // The button must be set again on every move, in both directions.
        b.SelectNext(RowStep::One);
        EXPECT_FALSE(enabled(b, Browser::IDC_EDIT)); // listed, but not a picture name
        b.SelectNext(RowStep::One);
        EXPECT_TRUE(enabled(b, Browser::IDC_EDIT));
        // An unreadable picture: no resolution line, and nothing drawn.
        EXPECT_TRUE(pageText(b).contains("File: <font color=\"black\">small.jpg</b>"));
        EXPECT_FALSE(pageText(b).contains("Resolution"));
        // The file holds 1000 bytes of 'x', so there is nothing to decode and the drawn size must
        // stay empty even after a paint.
        b.grab();
        EXPECT_EQ(b.pictureArea().drawnSize(), QSize(0, 0));
    });
}

// A screen reader reads the names of the picture list and of the folder
// box, closed and open, as the user sees them (a character Windows forbids,
// a byte that is no UTF-8), while the rows and entries keep the names that
// find the files.
TEST_F(PictureBrowserTest, AScreenReaderReadsTheNamesAsShown) {
    const QString folder = QStringLiteral("D:\\Lunch 12\uF03A30");
    pictures(folder, {QStringLiteral("12\uF03A30 lunch.jpg")});
    // 0xE9 on its own is not valid UTF-8. The row keeps it as U+F0E9, again 0xF000 plus the byte,
    // so the name can be turned back into the file's bytes, while the reader gets U+FFFD.
    writeNamedFile(folder, "caf\xe9.jpg", testpictures::encoded(64, 48, "JPG"));
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        b.show();
        auto* list = b.control<PictureListWidget>(Browser::IDC_PICTURES);
        auto* box = b.control<QComboBox>(Browser::IDC_FOLDER);
        // Takes any item view, so the picture list and the folder box's drop-down are read in the
        // same way.
        const auto spoken = [](QAbstractItemView* view) {
            QStringList texts;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                texts << accessibleItemText(view, row);
            return texts;
        };
        // The accessible texts are gathered while this table is built, before the first
        // comparison, and the trace names the widget if one differs.
        const struct {
            const char* what;
            QStringList read;
            QStringList shown;
        } cases[] = {
            {"the picture list",
             spoken(list),
             {QStringLiteral("12:30 lunch.jpg"), QStringLiteral("caf\uFFFD.jpg")}},
            {"the folder box", {accessibleNameOf(box)}, {QStringLiteral("D:\\Lunch 12:30")}},
            {"the folder box's list", spoken(box->view()), {QStringLiteral("D:\\Lunch 12:30")}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.read, c.shown);
        }
        // The other half of the rule: the items' own text keeps the private-use characters.
        // Putting the readable form there would break the lookup of the files.
        EXPECT_EQ(rows(b), QStringList({QStringLiteral("12\uF03A30 lunch.jpg"),
                                        QStringLiteral("caf\uF0E9.jpg")}));
        EXPECT_EQ(folderEntries(b), QStringList{folder});
    });
}

// A picture lying directly in the root adds no entry to the folder box, so it cannot be selected
// there. The page is therefore written by a direct call, and the folder line must keep the
// backslash of D:\.
TEST_F(PictureBrowserTest, PictureInDriveRootNamesTheRootAsItsFolder) {
    pictures("D:\\", {"loose.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        EXPECT_EQ(folderEntries(b).size(), 0);
        b.WritePreviewPage(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\picture.htm"),
                           "D:\\loose.jpg");
        EXPECT_TRUE(pageText(b).contains("Folder: <font color=\"black\">D:\\</b>"));
    });
}

// Separates the shown picture, pictures().current(), from the highlighted row,
// list->selectedRow(). Arrow keys and thumbnail clicks move both, while Page Down moves just the
// highlight.
TEST_F(PictureBrowserTest, SteppingAndThumbnailClicksFollowTheShownRow) {
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    pictures("D:\\Ten", names);
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        auto* list = b.control<PictureListWidget>(Browser::IDC_PICTURES);
        key(list, Qt::Key_Down);
        EXPECT_EQ(b.pictures().current(), 1);
        EXPECT_EQ(list->selectedRow(), 1);
        key(list, Qt::Key_Up);
        EXPECT_EQ(b.pictures().current(), 0);
        key(list, Qt::Key_Up); // nothing above the first row
        EXPECT_EQ(b.pictures().current(), 0);

        // Page Down moves the highlight only.
        key(list, Qt::Key_PageDown);
        EXPECT_NE(list->selectedRow(), 0);
        EXPECT_EQ(b.pictures().current(), 0);
        EXPECT_TRUE(pageText(b).contains("p0.jpg"));

        // Nine steps from row 0 reach row 9, the last. The step starts from the shown picture and
        // not from the row Page Down highlighted, otherwise the count would not come out.
        for (int i = 0; i < 9; ++i)
            b.SelectNext(RowStep::One);
        EXPECT_EQ(b.pictures().current(), 9);
        // At the last row the three slots hold rows 7, 8 and 9. Away from the ends the shown
        // picture sits in the middle, so after this click they hold 6, 7 and 8, which is why the
        // third slot then leads to row 8.
        click(b, QPoint(60, 530)); // first slot shows row 7
        EXPECT_EQ(b.pictures().current(), 7);
        EXPECT_EQ(list->selectedRow(), 7);
        EXPECT_TRUE(pageText(b).contains("p7.jpg"));
        click(b, QPoint(260, 530)); // third slot shows row 8
        EXPECT_EQ(b.pictures().current(), 8);
        click(b, QPoint(110, 530)); // between the slots
        EXPECT_EQ(b.pictures().current(), 8);

        // A click beside the rows keeps the shown picture selected.
        list->clearSelection();
        // Called directly, with the selection already cleared, to reproduce what a click on the
        // empty part of the list leaves behind.
        b.OnClickList();
        EXPECT_EQ(list->selectedRow(), 8);
        EXPECT_EQ(b.pictures().current(), 8);
    });
}

TEST_F(PictureBrowserTest, OnePictureShowsOneRedThumbnailThatDoesNothing) {
    // 3000 x 2000 is scaled to a width of 640, and 2000 * 640 / 3000 = 426.7 gives the height of
    // 427 checked below.
    writeFile("D:\\One\\big.jpg", testpictures::encoded(3000, 2000, "JPG", QColor(0, 0, 255)));
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        // The large picture and its thumbnail need not appear in the same paint, so both must be
        // blue before the frame is judged. The first point is the middle of the picture: its
        // corner at (334, 158) plus half of 640 x 427.
        const QImage shot = grabOnceShown(b, [](const QImage& s) {
            return s.pixelColor(334 + 320, 158 + 213).blue() > 200 &&
                   s.pixelColor(60, 530).blue() > 200;
        });
        EXPECT_EQ(b.pictureArea().drawnSize(), QSize(640, 427));
        EXPECT_EQ(b.pictureArea().drawnPosition(), QPoint(334, 158));
        // JPEG is lossy, so the picture's colour is checked against limits. The frame is painted
        // directly and can be compared exactly.
        const QColor middle = shot.pixelColor(334 + 320, 158 + 213);
        EXPECT_LT(middle.red(), 40);
        EXPECT_GT(middle.blue(), 200);
        EXPECT_EQ(shot.pixelColor(12, 530), QColor(255, 0, 0));         // the red frame
        EXPECT_GT(shot.pixelColor(60, 530).blue(), 200);                // the thumbnail
        EXPECT_NE(shot.pixelColor(160, 530), shot.pixelColor(60, 530)); // no second one
        click(b, QPoint(60, 530));
        EXPECT_EQ(b.pictures().current(), 0);
    });
}

// With row 9 shown the slots hold rows 7, 8 and 9, and the red frame belongs on the third. The
// left edges of the frames lie 102 pixels apart: x = 12, 114 and 216.
TEST_F(PictureBrowserTest, ThumbnailsOfTenPicturesAroundTheLastRow) {
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    pictures("D:\\Ten", names, QSize(200, 100));
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        while (b.pictures().current() < 9)
            b.SelectNext(RowStep::One);
        // The frames come with the thumbnails they surround.
        const QImage shot = grabOnceShown(b, [](const QImage& s) {
            return s.pixelColor(216, 530) == QColor(255, 0, 0) &&
                   s.pixelColor(12, 530) == QColor(0, 0, 0) &&
                   s.pixelColor(114, 530) == QColor(0, 0, 0);
        });
        // Repeats the awaited condition one pixel at a time, so that after a timeout the failure
        // tells which frame was wrong.
        EXPECT_EQ(shot.pixelColor(216, 530), QColor(255, 0, 0));
        EXPECT_EQ(shot.pixelColor(12, 530), QColor(0, 0, 0));
        EXPECT_EQ(shot.pixelColor(114, 530), QColor(0, 0, 0));
    });
}

// Follows the cache through the visible slots: rows 0-2 at the start, 0-2 with row 1 shown, 1-3
// with row 2 shown, and 0-2 after stepping back. Only row 3 is new, so the count goes 3, 3, 4, 4.
// Row 0 has to stay cached while it is out of view for the last step to hold.
TEST_F(PictureBrowserTest, SelectingDecodesEachPictureOnce) {
    QStringList names;
    for (int i = 0; i < 6; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    pictures("D:\\Six", names, QSize(1200, 900));
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        const auto decodes = [&b] { return b.pictureArea().cache().decodeCount(); };
        paintUntilDecoded(b, 3);
        EXPECT_EQ(decodes(), 3); // rows 0, 1 and 2
        b.SelectNext(RowStep::One);
        b.grab();
        EXPECT_EQ(decodes(), 3); // rows 0, 1 and 2 again
        b.SelectNext(RowStep::One);
        paintUntilDecoded(b, 4);
        EXPECT_EQ(decodes(), 4); // row 3 came into view
        b.SelectPrevious(RowStep::One);
        b.grab();
        EXPECT_EQ(decodes(), 4);
        // A picture replaced on disk is decoded again.
        writeFile("D:\\Six\\p1.jpg", testpictures::encoded(300, 200, "JPG"));
        paintUntilDecoded(b, 5);
        EXPECT_EQ(decodes(), 5);
    });
}

// The slowest small file to decode (every block of a dozen arithmetic-coded
// scans of 26 megapixels), here held until the test lets its decode go,
// keeps decoding while the window paints and answers; it is taken in, here
// as unreadable, once its decode is done.
TEST_F(PictureBrowserTest, APictureSlowToDecodeNeverHoldsUpThePaint) {
    // The name sorts first, so this is the picture selected on opening and the one wanted for the
    // large view. 5120 x 5120 is about 26.2 million pixels.
    writeFile("D:\\Slow\\a-slow.jpg", testpictures::arithmeticJpeg(5120, 5120, 40));
    writeFile("D:\\Slow\\b.jpg", testpictures::encoded(300, 200, "JPG", QColor(0, 0, 255)));
    // Set up before the browser opens, because the first paints already ask for this picture and
    // its decode would otherwise get past the hold.
    HeldDecodes held("D:\\Slow\\a-slow.jpg");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        const auto decodes = [&b] { return b.pictureArea().cache().decodeCount(); };
        ASSERT_TRUE(paintUntilDecoded(b, 1));
        // Shows that the slow decode has really started. Without this, a count of 1 could just
        // mean that the picture had not been asked for yet.
        ASSERT_TRUE(held.waitUntilHeld()) << "the slow picture was never decoded";
        b.grab();
        EXPECT_EQ(decodes(), 1); // b.jpg, not the slow one yet
        held.letGo();
        // A decode that ends without a usable picture still counts, so the total goes to 2.
        ASSERT_TRUE(paintUntilDecoded(b, 2));
        EXPECT_EQ(decodes(), 2);
        const QImage shot = b.grab().toImage();
        // The size is known although no pixels are: 5120 x 5120 fits as 640 x 640, an eighth each
        // way. The point at x = 160 lies in the second slot, row 1.
        EXPECT_EQ(b.pictureArea().drawnSize(), QSize(640, 640)); // measured from its header
        EXPECT_GT(shot.pixelColor(160, 530).blue(), 200);        // b.jpg's thumbnail
    });
}

// After a deletion the picture that moves up into the row is shown, or the new last one if the end
// was removed, or none at all. The three deletions use the handler, the Delete key and the button,
// which must behave alike.
TEST_F(PictureBrowserTest, DeletingFirstLastAndOnlyPicture) {
    pictures("D:\\Three", {"a.jpg", "b.jpg", "c.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        b.pictureFilter().keywordStore.SetKeyword("D:\\Three\\a.jpg", "gone");
        // Empties the record so that messages().at(0) below is the question asked by this
        // deletion.
        ModalScript::clearRecords();
        ModalScript::answerMessage(IDYES);
        b.OnDelete();
        EXPECT_EQ(ModalScript::messages().at(0).text, "Are you sure you want to delete a.jpg?    ");
        EXPECT_EQ(rows(b), (QStringList{"b.jpg", "c.jpg"}));
        EXPECT_EQ(b.pictures().current(), 0);
        EXPECT_FALSE(host::files::exists("D:\\Three\\a.jpg"));
        // The keyword goes with the picture; otherwise a later file of the same name would inherit
        // it.
        EXPECT_EQ(b.pictureFilter().keywordStore.FindKeyword("D:\\Three\\a.jpg"), "");
        EXPECT_TRUE(pageText(b).contains("b.jpg"));

        // Moves to c.jpg, the last row. Once it is deleted, index 1 no longer exists and the
        // selection has to fall back to 0.
        b.SelectNext(RowStep::One);
        ModalScript::answerMessage(IDYES);
        key(b.control(Browser::IDC_PICTURES), Qt::Key_Delete);
        EXPECT_EQ(rows(b), QStringList{"b.jpg"});
        EXPECT_EQ(b.pictures().current(), 0);

        ModalScript::answerMessage(IDNO);
        b.OnDelete();
        EXPECT_EQ(rows(b), QStringList{"b.jpg"});

        ModalScript::answerMessage(IDYES);
        b.clickControl(Browser::IDC_DELETE);
        EXPECT_TRUE(rows(b).isEmpty());
        // -1 stands for no picture. The buttons and the preview page must follow, so the page is
        // written again with an empty file name instead of still naming b.jpg.
        EXPECT_EQ(b.pictures().current(), -1);
        for (int id : kPictureButtons)
            EXPECT_FALSE(enabled(b, id)) << id;
        EXPECT_FALSE(enabled(b, Browser::IDC_EDIT));
        EXPECT_TRUE(pageText(b).contains("File: <font color=\"black\"></b>"));

        messages.expect();
        b.OnDelete();
        EXPECT_EQ(messages.last(), "Please select a picture first.");
    });
}

TEST_F(PictureBrowserTest, FailedDeletionNamesTheFileAndKeepsTheRow) {
    pictures("D:\\Card", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        // Injected once the browser has listed the folder, so just the deletion meets the failure.
        // The row must stay because the file is still there.
        host::files::injectFailure("D:\\Card", host::files::InjectedFailure::ReadOnly);
        ModalScript::answerMessage(IDYES);
        messages.expect();
        b.OnDelete();
        EXPECT_EQ(messages.last(), "Unable to delete D:\\Card\\a.jpg. ");
        EXPECT_EQ(rows(b), QStringList{"a.jpg"});
    });
}

// If the deletion lifts the read-only flag to get at the file, it has to put it back when the file
// cannot be removed. HeldOpen makes the removal fail for a reason other than the flag.
TEST_F(PictureBrowserTest, FailedDeletionLeavesAReadOnlyPictureReadOnly) {
    pictures("D:\\Card", {"a.jpg"});
    EXPECT_TRUE(host::files::setReadOnly("D:\\Card\\a.jpg", true).ok());
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        host::files::injectFailure("D:\\Card\\a.jpg", host::files::InjectedFailure::HeldOpen);
        ModalScript::answerMessage(IDYES);
        messages.expect();
        b.OnDelete();
        EXPECT_EQ(messages.last(), "Unable to delete D:\\Card\\a.jpg. ");
    });
    const host::Result<host::files::FileInfo> info = host::files::fileInfo("D:\\Card\\a.jpg");
    // Must stop the test here, since info is dereferenced next and holds a value only on success.
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info->readOnly);
}

TEST_F(PictureBrowserTest, RenameNeverReplacesAndTakesTheKeywordAlong) {
    pictures("D:\\R", {"IMG_1.JPG", "taken.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        auto& keywords = b.pictureFilter().keywordStore;
        keywords.SetKeyword("D:\\R\\IMG_1.JPG", "sea");
        // pictures() gives the two files different colours, so their bytes differ and a
        // replacement would show up in the later comparison.
        const QByteArray before = readFile("D:\\R\\taken.jpg");

        ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& d) {
            d.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText("taken");
            d.clickControl(IDOK);
        });
        b.OnRename();
        EXPECT_EQ(rows(b), (QStringList{"IMG_1.JPG", "taken.jpg"}));
        EXPECT_EQ(readFile("D:\\R\\taken.jpg"), before);
        EXPECT_EQ(keywords.FindKeyword("D:\\R\\IMG_1.JPG"), "sea");

        ModalScript::expect<CNewPictureNameDlg>([](CNewPictureNameDlg& d) {
            d.control<QLineEdit>(CNewPictureNameDlg::IDC_NAME)->setText("Beach");
            d.clickControl(IDOK);
        });
        b.OnRename();
        EXPECT_EQ(rows(b), (QStringList{"Beach.jpg", "taken.jpg"}));
        // The keyword is stored under the full path, so a rename has to move it: found under the
        // new path, gone from the old one.
        EXPECT_EQ(keywords.FindKeyword("D:\\R\\Beach.jpg"), "sea");
        EXPECT_EQ(keywords.FindKeyword("D:\\R\\IMG_1.JPG"), "");
        EXPECT_EQ(b.pictures().current(), 0);
    });
}

// The comma type is listed but cannot be renamed. No name dialog is scripted, because the refusal
// has to come before one would open.
TEST_F(PictureBrowserTest, RenameRefusesOtherFormats) {
    writeFile("D:\\R\\odd.pg,", "x");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        messages.expect();
        b.OnRename();
        EXPECT_EQ(messages.last(), "File format is not supported.");
    });
}

// Choice 1 returns the path of the selected picture and choice 2 its folder. In both cases the
// settings changed in the view dialog have to come back through the browser, and the bookmark is
// the folder.
TEST_F(PictureBrowserTest, ViewOneAndViewAllEndWithThePictureOrTheFolder) {
    pictures("D:\\Pics", {"a.jpg", "b.jpg"});
    pictures("D:\\Single", {"s.jpg"});
    struct Case {
        int choice;
        const char* selected;
    };
    for (const Case c : {Case{1, "D:\\Pics\\b.jpg"}, Case{2, "D:\\Pics"}}) {
        // The first pass leaves a keywords file behind. Without removing it, the second pass could
        // read that one and succeed although nothing was written.
        QFile::remove(linuxPath(kKeywordsFile));
        {
            Browser browser(storedSettings, knownDrives);
            {
                // Works on a copy and sets it back, so that just the colour changes and the other
                // settings keep their values.
                ViewerSettings settings = browser.GetViewerSettings();
                settings.color = "black";
                browser.SetViewerSettings(settings);
            }
            browser.effectIndex = 3;
            const int result = run(browser, [&](Browser& b) {
                b.pictureFilter().keywordStore.SetKeyword("D:\\Pics\\a.jpg", "sea");
                b.SelectNext(RowStep::One);
                ModalScript::expect<CViewFullScreenDlg>([&](CViewFullScreenDlg& view) {
                    // The dialog must receive the browser's state, colour "black" and effect 3. It
                    // then changes both, so the checks after run() can tell returned values from
                    // the ones passed in.
                    EXPECT_EQ(view.watchedFolder(), "D:\\");
                    EXPECT_EQ(view.GetBackgroundColor(), "black");
                    EXPECT_EQ(view.transitionIndex, 3);
                    EXPECT_EQ(view.viewAllEnabled, 1);
                    view.SetBackgroundColor("navy");
                    view.transitionIndex = 0;
                    view.choice = c.choice;
                    view.EndDialog(IDOK);
                });
                b.clickControl(Browser::IDC_VIEW);
            });
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(browser.GetSelectedPath(), c.selected);
            EXPECT_EQ(browser.GetViewerSettings().bookmark, "D:\\Pics");
            EXPECT_EQ(browser.GetViewerSettings().color, "navy");
            EXPECT_EQ(browser.effectIndex, 0);
            // The effect travels both as an index and as a name, and the two must agree: index 0
            // is "Box In Effect".
            EXPECT_EQ(browser.GetViewerSettings().effects, "Box In Effect");
            EXPECT_FALSE(browser.cancelled);
            EXPECT_FALSE(browser.mosaicChosen);
            EXPECT_EQ(browser.GetMosaicFile(), "");
            EXPECT_EQ(browser.folderList, (QStringList{"D:\\Pics", "D:\\Single"}));
            // The folder list is a plain member and survives the dialog, whereas the folder box is
            // already empty once DoModal has returned.
            EXPECT_TRUE(folderEntries(browser).isEmpty());
        }
        // A keyword given in the browser is in keywords.ini once it has gone.
        EXPECT_EQ(readFile(kKeywordsFile), "File:D:\\Pics\\a.jpg\r\nKeyword:sea\r\n");
    }
}

TEST_F(PictureBrowserTest, ViewWithOnePictureOffersViewOneOnly) {
    pictures("D:\\Single", {"s.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ModalScript::expect<CViewFullScreenDlg>([](CViewFullScreenDlg& view) {
            EXPECT_EQ(view.viewOneEnabled, 1);
            EXPECT_EQ(view.viewAllEnabled, 0);
            view.EndDialog(IDCANCEL);
        });
        // Opens the view dialog, which is cancelled here. That must bring the user back to the
        // browser and not close it as well.
        b.OnOK();
        EXPECT_FALSE(b.isEnded());
    });
}

TEST_F(PictureBrowserTest, ViewOneOfAVanishedPictureKeepsTheBrowserOpen) {
    pictures("D:\\Pics", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    const int result = run(browser, [&](Browser& b) {
        // Deletes the file behind the browser's back, so the row is still listed when the view is
        // asked for. The check must be made against the disk at that moment.
        QFile::remove(linuxPath("D:\\Pics\\a.jpg"));
        messages.expect();
        b.CloseViewOne();
        EXPECT_EQ(messages.last(), "File: D:\\Pics\\a.jpg was not found.   ");
        EXPECT_FALSE(b.isEnded());
        b.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(browser.cancelled);
    // Cancelling returns no path, yet the bookmark still records the folder that was open.
    EXPECT_EQ(browser.GetSelectedPath(), "");
    EXPECT_EQ(browser.GetViewerSettings().bookmark, "D:\\Pics");
}

TEST_F(PictureBrowserTest, MosaicEndHandsTheProjectBack) {
    pictures("D:\\Pics", {"a.jpg"});
    {
        Browser browser(storedSettings, knownDrives);
        const int result = run(browser, [&](Browser& b) {
            b.pictureFilter().keywordStore.SetKeyword("D:\\Pics\\a.jpg", "sea");
            // An empty project name means that nothing was chosen, so the browser must stay open.
            b.CloseWithMosaic("");
            EXPECT_FALSE(b.isEnded());
            b.CloseWithMosaic("C:\\Program Files\\Orvane\\Mosaic\\trip.pmf");
        });
        // The result is the same as for a plain cancel. A caller has to look at mosaicChosen and
        // cancelled to tell the two apart.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(browser.mosaicChosen);
        EXPECT_FALSE(browser.cancelled);
        EXPECT_EQ(browser.GetMosaicFile(), "C:\\Program Files\\Orvane\\Mosaic\\trip.pmf");
        EXPECT_EQ(browser.GetSelectedPath(), "");
        EXPECT_EQ(browser.GetViewerSettings().bookmark, "D:\\Pics");
    }
    EXPECT_EQ(readFile(kKeywordsFile), "File:D:\\Pics\\a.jpg\r\nKeyword:sea\r\n");
}

// Keywords are not part of what Cancel discards: one entered in the browser is saved even when it
// is left with Escape.
TEST_F(PictureBrowserTest, CancelWritesTheKeywordsWhenTheBrowserGoes) {
    pictures("D:\\Pics", {"a.jpg", "b.jpg"});
    {
        Browser browser(storedSettings, knownDrives);
        const int result = run(browser, [&](Browser& b) {
            ModalScript::expect<CKeywordDlg>([](CKeywordDlg& d) {
                d.control<QLineEdit>(CKeywordDlg::IDC_KEYWORD)->setText("cute");
                d.clickControl(IDOK);
            });
            b.SelectNext(RowStep::One);
            b.clickControl(Browser::IDC_KEYWORD);
            // The page shows the new keyword once the picture is selected again.
            EXPECT_FALSE(pageText(b).contains("cute"));
            // Selecting another picture and coming back rewrites the page, which is when the new
            // keyword is read.
            b.SelectPrevious(RowStep::One);
            b.SelectNext(RowStep::One);
            EXPECT_TRUE(pageText(b).contains("Keyword: <font color=\"black\">cute</b>"));
            key(&b, Qt::Key_Escape);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(browser.cancelled);
    }
    EXPECT_EQ(readFile(kKeywordsFile), "File:D:\\Pics\\b.jpg\r\nKeyword:cute\r\n");
}

TEST_F(PictureBrowserTest, CopyNeverOverwrites) {
    pictures("D:\\Pics", {"cat.jpg"});
    writeFile("C:\\Dest\\cat.jpg", "already here");
    // Names C:\Dest as the copy dialog's target, where a file of the same name already lies.
    writeFile("C:\\Program Files\\Orvane\\Albums\\folder.ini", "MFolder:C:\\Dest\r\n");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ModalScript::expect<CCopyPictureDlg>([&](CCopyPictureDlg& copy) {
            // The failure is reported while the copy dialog is open, so the message is announced
            // inside its script and not before OnCopy().
            messages.expect();
            copy.clickControl(CCopyPictureDlg::IDC_COPY_PICTURE);
        });
        b.OnCopy();
        EXPECT_EQ(messages.last(), "Unable to copy cat.jpg");
        EXPECT_EQ(readFile("C:\\Dest\\cat.jpg"), "already here");
        EXPECT_EQ(rows(b), QStringList{"cat.jpg"});

        // With the source gone, OnCopy() has to report it without opening the dialog, which is why
        // no second script is queued.
        ASSERT_TRUE(QFile::remove(linuxPath("D:\\Pics\\cat.jpg")));
        EXPECT_FALSE(host::files::opensForReading("D:\\Pics\\cat.jpg"));
        messages.expect();
        b.OnCopy();
        EXPECT_EQ(messages.last(), "Unable to find selected picture.");
    });
}

TEST_F(PictureBrowserTest, FunctionKeysAndSmallWindows) {
    pictures("D:\\Pics", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    QString extendedInfo;
    // F5 goes out through this hook, set before the browser opens. The captured path shows that it
    // was called and for which picture.
    browser.showExtendedPictureInfo = [&](Browser&, const QString& path) { extendedInfo = path; };
    run(browser, [&](Browser& b) {
        QWidget* list = b.control(Browser::IDC_PICTURES);
        ModalScript::expect<CAboutDlg>(
            [](CAboutDlg& about) { EXPECT_EQ(about.watchedFolder(), "D:\\"); });
        key(list, Qt::Key_F2);
        ModalScript::expect<CHelpWizardDlg>(
            [](CHelpWizardDlg& help) { EXPECT_EQ(help.watchedFolder(), "D:\\"); });
        // Sent to the folder box, since the function keys have to work from there as well as from
        // the list.
        key(b.control(Browser::IDC_FOLDER), Qt::Key_F1);
        key(list, Qt::Key_F5);
        EXPECT_EQ(extendedInfo, "D:\\Pics\\a.jpg");
        // F5 also records the selected path, which is thus set before DoModal has returned.
        EXPECT_EQ(b.GetSelectedPath(), "D:\\Pics\\a.jpg");
        ModalScript::expect<CFullScreenPictureDlg>([&](CFullScreenPictureDlg& full) {
            EXPECT_EQ(full.width, b.pictureArea().drawnSize().width());
            EXPECT_EQ(full.height, b.pictureArea().drawnSize().height());
        });
        // The drawn size comes from painting, so the window is painted before the full-screen
        // dialog is compared with it.
        b.grab();
        b.clickControl(Browser::IDC_MAGNIFY);

        // Without a picture the commands that need one say so.
        b.control<QComboBox>(Browser::IDC_FOLDER)->setCurrentIndex(-1);
        // The handler is called directly after the box is set to no entry, so that the browser
        // drops its current picture.
        b.OnSelchangeFolder();
        for (int k : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F5}) {
            messages.expect();
            key(list, k);
            EXPECT_EQ(messages.last(), "Please select a picture first.") << k;
        }
        // Calls the handlers themselves and not their buttons, which are disabled without a
        // picture. Each handler needs its own check because it can be reached in other ways, such
        // as by key.
        for (auto command : {&Browser::OnOK, &Browser::OnEdit, &Browser::OnKeyword,
                             &Browser::OnMagnify, &Browser::OnCopy, &Browser::OnRename}) {
            messages.expect();
            (b.*command)();
            EXPECT_EQ(messages.last(), "Please select a picture first.");
        }
    });
}

// F4 must look at the type of the selected picture before calling the hook. The first row,
// "odd.pg,", is refused and leaves resized empty; z.jpg in the second row gets through.
TEST_F(PictureBrowserTest, EditAndResizeAllReachTheirHooksOnlyForPictures) {
    writeFile("D:\\P\\odd.pg,", "x");
    pictures("D:\\P", {"z.jpg"});
    Browser browser(storedSettings, knownDrives);
    int edits = 0;
    QString resized;
    browser.editPicture = [&](const QString&) {
        ++edits;
        return EditSessionResult();
    };
    browser.resizeAllPictures = [&](Browser&, const QString& path) { resized = path; };
    run(browser, [&](Browser& b) {
        messages.expect();
        key(&b, Qt::Key_F4);
        EXPECT_EQ(messages.last(), "Please select a JPEG, GIF, BMP, PNG picture first.");
        EXPECT_TRUE(resized.isEmpty());
        b.SelectNext(RowStep::One);
        key(&b, Qt::Key_F4);
        EXPECT_EQ(resized, "D:\\P\\z.jpg");
        b.clickControl(Browser::IDC_EDIT);
        EXPECT_EQ(edits, 1);
    });
}

TEST_F(PictureBrowserTest, PageGuardKeepsThePaneOnItsOwnPages) {
    pictures("D:\\Pics", {"a.jpg"});
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        // The pane is found by its control id, which serves as its object name. findChild gives
        // null if there is none, hence the assertion before it is used.
        auto* pane = b.findChild<CWebBrowser2*>(QString::number(Browser::IDC_BROWSER));
        ASSERT_TRUE(pane);
        const std::pair<const char*, bool> cases[] = {
            {"", false},
            {"C:\\Program Files\\Orvane\\Albums\\picture.htm", false},
            {"D:\\Pics\\a.jpg", true},
            {"javascript:window.print()", true},
            {"http://example.com/page.htm", true},
        };
        for (const auto& [url, cancelled] : cases) {
            bool cancel = false;
            // Emits the signal by hand, so nothing is really loaded. The handler answers through
            // the pointer to cancel, so it has to run before emit returns; false lets the address
            // through, as for the empty one and the browser's own picture.htm.
            Q_EMIT pane->BeforeNavigate2(QString::fromLatin1(url), &cancel);
            EXPECT_EQ(cancel, cancelled) << url;
        }
    });
}

} // namespace
