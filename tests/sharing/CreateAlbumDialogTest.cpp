/*
 * Scripts whole sessions of the album-building dialog and checks what they leave behind: the
 * model, the state of the controls, the files in the work folder and the messages shown. A test
 * first puts its pictures in place and queues the answers to coming message boxes, pickers and
 * nested dialogs, because those open in the middle of a handler. It then hands runBuilder the
 * pictures and a function that acts on the dialog by setting controls and calling handlers
 * directly. Where resizing matters, a second function sets the quickResize or resizeAll hook that
 * those handlers use. Effects of closing the dialog, and the texts of the messages, are checked
 * after runBuilder returns.
 */
#include "AlbumBuilderTest.h"
#include "CTextOptionsDlg.h"
#include "ScreenReader.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using host::ui::IDNO;
using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

using CreateAlbumDialogTest = AlbumBuilderTest;

// Compares the complete file, so a changed key, order, default or line ending fails here. Only b
// is resized, which shows that a resized and an untouched picture can stand side by side in one
// project.
TEST_F(CreateAlbumDialogTest, SavesTheProjectByteForByteWithTheResizedCopysName) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 40, 30);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 80, 60);
    expectMessages(1);
    runBuilder(
        {a, b},
        [](CCreateAlbumDlg& builder) {
            builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText(QStringLiteral("Trip"));
            // The first picture is selected at the start, so one Down selects b. The edit and its
            // 20 by 15 copy then belong to b, while a stays at 40 by 30.
            builder.OnListKeyDown(Qt::Key_Down);
            builder.OnEdit();
            builder.OnSave();
        },
        [this](CCreateAlbumDlg& builder) { builder.quickResize = resizer(20, 15); });
    EXPECT_EQ(shownMessages(),
              QStringList{page(QStringLiteral("Your album was saved successfully."))});
    // The captions come first, one line per picture even when empty, then the source paths, then a
    // File, Width and Height group per picture. Picture keeps the path the user chose and File
    // names the picture now in use, so b is listed as C:\Pics\b.jpg and as _T_b.jpg with the
    // copy's size.
    EXPECT_EQ(readFile(kWork + QStringLiteral("Trip.paf")),
              QByteArray("AlbumTitle:Trip\r\n"
                         "Color:white\r\n"
                         "Effects:No Album Effects\r\n"
                         "Screensaver:No\r\n"
                         "AutoPlay:No\r\n"
                         "Duration:-1\r\n"
                         "Music:\r\n"
                         "Font:Arial\r\n"
                         "FontSize:4\r\n"
                         "FontColor:black\r\n"
                         "FontBackground:white\r\n"
                         "Bold:No\r\n"
                         "Italic:No\r\n"
                         "Underline:No\r\n"
                         "Caption:\r\n"
                         "Caption:\r\n"
                         "Picture:C:\\Pics\\a.jpg\r\n"
                         "Picture:C:\\Pics\\b.jpg\r\n"
                         "File:a.jpg\r\n"
                         "Width:40\r\n"
                         "Height:30\r\n"
                         "File:_T_b.jpg\r\n"
                         "Width:20\r\n"
                         "Height:15\r\n"));
}

// Runs a new builder for each bad title. A refused save must leave the album modified, otherwise
// the user's work would count as saved when no project was written.
TEST_F(CreateAlbumDialogTest, TheTitleRulesStopASave) {
    struct Case {
        QString title;
        QString message;
    };
    // A hyphen is neither a letter nor a number. Three blanks get the same answer as no title, so
    // the emptiness check has to disregard blanks.
    const Case cases[] = {
        {QStringLiteral("My-Album"),
         QStringLiteral("Please use only letters and numbers in the title.")},
        {QStringLiteral("   "), QStringLiteral("Please enter title first.")},
        {QString(), QStringLiteral("Please enter title first.")},
    };
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    for (const Case& c : cases) {
        // One message is announced for each run, but the shown messages add up over the runs. That
        // is why message i belongs to case i after the loop.
        expectMessages(1);
        runBuilder({a, b}, [&c](CCreateAlbumDlg& builder) {
            builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText(c.title);
            builder.OnSave();
            EXPECT_TRUE(builder.model().isModified());
        });
    }
    // An assertion that ends the test, because the loop below would otherwise index past the end
    // of a shorter list.
    ASSERT_EQ(shownMessages().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shownMessages()[i], page(cases[i].message));
    // The refusal has to come before anything is written under that title.
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("My-Album.paf")));
}

// Removal and closing clean up the copies that the builder made. The name prefix alone must not
// decide this, as the user's _T_own.jpg carries it too and has to survive being removed from the
// album.
TEST_F(CreateAlbumDialogTest, OnlyTheBuildersOwnCopiesAreDeleted) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 40, 30);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 40, 30);
    // A user's own picture whose name happens to look like a copy.
    const QString own = picture(QStringLiteral("C:\\Pics\\_T_own.jpg"), 40, 30);
    const QString d = picture(QStringLiteral("C:\\Pics\\d.jpg"), 40, 30);
    expectMessages(0);
    // Queued before the builder runs, since the question comes up inside OnCancel below.
    ModalScript::answerMessage(IDNO); // do not save at the close
    runBuilder(
        {a, b, own, d},
        [&](CCreateAlbumDlg& builder) {
            builder.OnEdit(); // a becomes _T_a.jpg
            EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("_T_a.jpg")));
            // This takes the picture out of the album and deletes the copy at once, without
            // waiting for the close. The source a.jpg is checked at the end.
            builder.OnRemove(); // removes the resized a and its copy
            EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("_T_a.jpg")));
            EXPECT_EQ(builder.model().project().pictures.size(), 3);
            // With a gone the list is b, own, d and the selection rests on b, so a single Down
            // reaches own.
            builder.OnListKeyDown(Qt::Key_Down); // the user's _T_own.jpg
            // Stops here if the selection is elsewhere, because the removal that follows would
            // then say nothing about the user's own file.
            ASSERT_EQ(
                builder.model().project().pictures[builder.model().currentIndex()].currentPath,
                own);
            builder.OnRemove();
            EXPECT_TRUE(host::files::exists(own));
            // The list is now b and d. Up brings the selection back to b, so the next edit makes
            // _T_b.jpg, a copy still in the album when the dialog closes.
            builder.OnListKeyDown(Qt::Key_Up);
            builder.OnEdit(); // b becomes _T_b.jpg
            builder.OnCancel();
        },
        [this](CCreateAlbumDlg& builder) { builder.quickResize = resizer(20, 15); });
    // Declining to save drops the copy as well, as no project refers to it.
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("_T_b.jpg")));
    // None of the sources may be lost, whether the picture was resized, removed, both or neither.
    for (const QString& source : {a, b, own, d})
        EXPECT_TRUE(host::files::exists(source)) << source.toStdString();
}

// An album keeps at least two pictures. Going from three to two is allowed without a message, and
// the one message expected here belongs to the attempt to go below two.
TEST_F(CreateAlbumDialogTest, RemovingBelowTwoPicturesIsRefused) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    const QString c = picture(QStringLiteral("C:\\Pics\\c.jpg"), 4, 3);
    expectMessages(1);
    runBuilder({a, b, c}, [](CCreateAlbumDlg& builder) {
        builder.OnRemove();
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_REMOVE)->isEnabled());
        // The key reaches its handler without passing through the button, so the disabled button
        // does not hold it back. The handler must refuse by itself and tell the user why.
        builder.OnListKeyDown(Qt::Key_Delete);
        EXPECT_EQ(builder.model().project().pictures.size(), 2);
    });
    EXPECT_EQ(shownMessages(), QStringList{page(QStringLiteral(
                                   "You need to have at least 2 pictures to create an album."))});
}

// The caption belongs to the picture and not to its place in the list. The album goes from a, b to
// b, a, and "Bee" has to arrive at index 0 together with b.
TEST_F(CreateAlbumDialogTest, MovingCarriesTheCaptionAndCountsAsAChange) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)->setText(QStringLiteral("T"));
        // Ticking the box turns on the captions and brings up the field that the next steps type
        // into.
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        builder.OnListKeyDown(Qt::Key_Down);
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)
            ->setText(QStringLiteral("Bee"));
        builder.OnAddDescription();
        // Once the caption is stored, the buttons change over: there is nothing more to add, but
        // there is something to delete.
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_ADD_DESCRIPTION)->isEnabled());
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_DELETE_DESCRIPTION)->isEnabled());
        // b goes from index 1 to index 0 and the selection goes with it. At the top there is no
        // further move up, so that button goes off.
        builder.OnMoveUp();
        EXPECT_EQ(builder.model().currentIndex(), 0);
        EXPECT_EQ(builder.model().project().pictures[0].sourcePath, b);
        EXPECT_EQ(builder.model().project().pictures[0].caption, QStringLiteral("Bee"));
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_MOVE_UP)->isEnabled());
        // The visible list is separate from the model and has to be reordered with it. Its first
        // column shows the source path.
        EXPECT_EQ(
            builder.control<QTreeWidget>(CCreateAlbumDlg::IDC_PICTURES)->topLevelItem(0)->text(0),
            b);
        EXPECT_TRUE(builder.model().isModified());
        // Unticking empties every caption.
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        EXPECT_TRUE(builder.model().project().pictures[0].caption.isEmpty());
        // isVisibleTo asks whether the control would show if the builder were shown, so the answer
        // does not depend on the window being on screen.
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_DESCRIPTION)->isVisibleTo(&builder));
    });
}

// Of a, b and c only b fails. The album becomes a, c, b, and each caption must follow its picture:
// "caption 2" moves to index 1 with c and "caption 1" to index 2 with b.
TEST_F(CreateAlbumDialogTest, ResizeAllPutsTheFailuresLastWithTheirCaptions) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    const QString c = picture(QStringLiteral("C:\\Pics\\c.jpg"), 4, 3);
    // Declared outside the run because the hook fills it while the dialog is open and the test
    // reads it afterwards.
    QStringList handed;
    expectMessages(1); // the failure list
    runBuilder(
        {a, b, c},
        [&](CCreateAlbumDlg& builder) {
            builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
            // Numbers the captions by the original position, which makes a caption left behind in
            // its old slot visible after the reordering. The third Down comes with the last
            // picture already selected.
            for (int i = 0; i < 3; ++i) {
                builder.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)
                    ->setText(QStringLiteral("caption %1").arg(i));
                builder.OnAddDescription();
                builder.OnListKeyDown(Qt::Key_Down);
            }
            builder.OnResizeAll();
            const auto& pictures = builder.model().project().pictures;
            // The indexing below needs all three. A picture that could not be resized stays in the
            // album with its original file.
            ASSERT_EQ(pictures.size(), 3);
            EXPECT_EQ(pictures[0].currentPath, kWork + QStringLiteral("_T_a.jpg"));
            EXPECT_EQ(pictures[1].currentPath, kWork + QStringLiteral("_T_c.jpg"));
            EXPECT_EQ(pictures[2].currentPath, b);
            // A resize changes only the current path. The source path still names the picture the
            // user picked.
            EXPECT_EQ(pictures[1].sourcePath, c);
            EXPECT_EQ(pictures[1].caption, QStringLiteral("caption 2"));
            EXPECT_EQ(pictures[2].caption, QStringLiteral("caption 1"));
            EXPECT_TRUE(builder.model().isModified());
            builder.OnDelete();
        },
        [&](CCreateAlbumDlg& builder) {
            // Takes the place of the real resizing: it records what it is given and reports its
            // outcome through the two lists.
            builder.resizeAll = [&, this](const QString&, const QString&, const QStringList& files,
                                          QStringList* resized, QStringList* failed) {
                handed = files;
                // The copies have to exist as files, since the builder goes on to use them as the
                // album's pictures and the deletion checked at the end needs something to delete.
                resized->append(picture(kWork + QStringLiteral("_T_a.jpg"), 2, 2));
                resized->append(picture(kWork + QStringLiteral("_T_c.jpg"), 2, 2));
                // A single picture's failure travels in this list while the return value stays
                // true, so true does not mean that everything was resized.
                failed->append(files[1]);
                return true;
            };
        });
    // The hook must get the pictures in album order, as it picks the failing one by its index.
    EXPECT_EQ(handed, (QStringList{a, b, c}));
    // Delete removed the copies the resize made, and only those.
    EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("_T_a.jpg")));
    // At the deletion b was the current picture of its entry, but it is the user's source and no
    // copy, so it has to remain.
    EXPECT_TRUE(host::files::exists(b));
}

// A bad file among the dropped ones costs only itself a message. The rest of the drop is still
// taken, here the last file after three refusals.
TEST_F(CreateAlbumDialogTest, DropsAreCheckedOneByOneAndChangeTheAlbum) {
    const QString a = picture(QStringLiteral("C:\\Pics\\IMG_0001.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    // Same file name as the first picture but another folder. Duplicates are judged by name, so
    // this one is refused although its path is new.
    const QString again = picture(QStringLiteral("C:\\Other\\IMG_0001.jpg"), 4, 3);
    const QString tif = writeFile(QStringLiteral("C:\\Pics\\scan.tif"), "II*");
    const QString c = picture(QStringLiteral("C:\\Pics\\c.png"), 4, 3);
    expectMessages(3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        EXPECT_TRUE(builder.model().isModified()); // the pictures handed in
        // Deleting empties the album and clears the modified state, which gives the drops below a
        // clean start to be measured from.
        builder.OnDelete();
        EXPECT_FALSE(builder.model().isModified());
        builder.OnDropFiles({a, b});
        EXPECT_TRUE(builder.model().isModified());
        // Three of these four are refused: the repeated name, the unsupported format and the
        // folder. Only c joins a and b, which makes three pictures.
        builder.OnDropFiles({again, tif, QStringLiteral("C:\\Pics"), c});
        ASSERT_EQ(builder.model().project().pictures.size(), 3);
        EXPECT_EQ(builder.model().project().pictures[2].sourcePath, c);
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_CREATE)->isEnabled());
    });
    // The messages come in the order of the drop. For the folder the name is left empty, so its
    // text starts with the blank before the dash.
    EXPECT_EQ(shownMessages(),
              (QStringList{page(QStringLiteral("IMG_0001.jpg is already in this album.")),
                           page(QStringLiteral("scan.tif - file format is not supported.")),
                           page(QStringLiteral(" - file format is not supported."))}));
}

// Each option's box counts however it is ticked, a screen reader's toggle
// as much as a click, and brings up the controls it goes with.
TEST_F(CreateAlbumDialogTest, TheOptionBoxesFollowAToggleWithoutAClick) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        // The boxes are ticked without a click, so a builder that listened only for clicks would
        // leave the model unchanged here. The control's number is added to a failure to tell which
        // box it was.
        for (int box : {CCreateAlbumDlg::IDC_DESCRIPTION_TICK, CCreateAlbumDlg::IDC_MUSIC_TICK,
                        CCreateAlbumDlg::IDC_AUTO_PLAY, CCreateAlbumDlg::IDC_PASSWORD,
                        CCreateAlbumDlg::IDC_EMAIL, CCreateAlbumDlg::IDC_BURN})
            ASSERT_TRUE(toggleByScreenReader(builder.control(box))) << box;
        // A reference to the live model and no snapshot, so the check after the second toggle
        // below sees the new state.
        const AlbumBuilderModel& model = builder.model();
        EXPECT_TRUE(model.descriptionMode());
        EXPECT_TRUE(model.musicOption());
        EXPECT_TRUE(model.project().autoPlay);
        EXPECT_TRUE(model.passwordOption());
        EXPECT_TRUE(model.emailOption());
        EXPECT_TRUE(model.burnOption());
        // Captions, music and automatic play each have controls of their own that appear only
        // while their box is ticked.
        for (int shown : {CCreateAlbumDlg::IDC_ADD_DESCRIPTION, CCreateAlbumDlg::IDC_ADD_MUSIC,
                          CCreateAlbumDlg::IDC_DURATION})
            EXPECT_TRUE(builder.control(shown)->isVisibleTo(&builder)) << shown;
        // The second toggle unticks the box, and both the option and its button have to go again.
        ASSERT_TRUE(toggleByScreenReader(builder.control(CCreateAlbumDlg::IDC_MUSIC_TICK)));
        EXPECT_FALSE(model.musicOption());
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_ADD_MUSIC)->isVisibleTo(&builder));
    });
}

// Turns on music, password and automatic play first and then changes the kind. Each of the three
// is dropped with a message of its own, in the order checked at the end.
TEST_F(CreateAlbumDialogTest, AScreensaverTakesAwayMusicPasswordAndAutoPlay) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    const QString music = writeFile(QStringLiteral("C:\\WINDOWS\\Media\\song.mid"), "MThd");
    expectMessages(3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_MUSIC_TICK)->click();
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_ADD_MUSIC)->isVisibleTo(&builder));
        // The answer has to be queued first because OnAddMusic opens the picker and waits for it.
        ModalScript::answerPicker({music});
        builder.OnAddMusic();
        EXPECT_EQ(builder.model().project().musicPath, music);
        // The album holds a single piece of music, so adding is off until that one is deleted.
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_ADD_MUSIC)->isEnabled());
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_PASSWORD)->click();
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_AUTO_PLAY)->click();
        // Ticking automatic play also chooses a duration, so the user starts from 3 and not from
        // an empty box.
        EXPECT_EQ(builder.control<QComboBox>(CCreateAlbumDlg::IDC_DURATION)->currentText(),
                  QStringLiteral("3"));
        auto* kind = builder.control<QComboBox>(CCreateAlbumDlg::IDC_KIND);
        // Setting the index from code is not a choice by the user, so the test calls the handler
        // itself to bring about the change of kind.
        kind->setCurrentIndex(1);
        builder.OnKindChange();
        EXPECT_TRUE(builder.model().project().musicPath.isEmpty());
        EXPECT_FALSE(builder.model().passwordOption());
        EXPECT_FALSE(builder.model().project().autoPlay);
        // The options that no longer apply are hidden and not merely disabled, along with the
        // controls that belong to them.
        for (int hidden : {CCreateAlbumDlg::IDC_MUSIC_TICK, CCreateAlbumDlg::IDC_PASSWORD,
                           CCreateAlbumDlg::IDC_AUTO_PLAY, CCreateAlbumDlg::IDC_DURATION,
                           CCreateAlbumDlg::IDC_ADD_MUSIC, CCreateAlbumDlg::IDC_MUSIC})
            EXPECT_FALSE(builder.control(hidden)->isVisibleTo(&builder)) << hidden;
        // Mailing, burning, captions and the page colour still apply to a screensaver and must not
        // be swept away with the others.
        for (int shown : {CCreateAlbumDlg::IDC_EMAIL, CCreateAlbumDlg::IDC_BURN,
                          CCreateAlbumDlg::IDC_DESCRIPTION_TICK, CCreateAlbumDlg::IDC_COLOR})
            EXPECT_TRUE(builder.control(shown)->isVisibleTo(&builder)) << shown;
    });
    EXPECT_EQ(
        shownMessages(),
        (QStringList{page(QStringLiteral("Music is not available for screensavers.")),
                     page(QStringLiteral("Password protection is not available for screensavers.")),
                     page(QStringLiteral("Auto Play Album is not available for screensavers."))}));
    // Checked before the element is read. The picker has to start in the Windows media folder.
    ASSERT_EQ(ModalScript::pickers().size(), 1u);
    EXPECT_EQ(ModalScript::pickers()[0].initialFolder, QStringLiteral("C:\\WINDOWS\\Media\\"));
}

// Follows the look from the saved options to the project's own, then through a deletion. Deleting
// clears the pictures and the title and removes the project file, but keeps the look and the
// user's pictures.
TEST_F(CreateAlbumDialogTest, AnOpenedProjectTakesItsOwnLookAndDeleteEmptiesIt) {
    // Must exist before the builder starts, since it gives a new album its look. Color is the text
    // colour in this file, whereas in a project Color is the page colour and FontColor the text
    // colour.
    writeFile(kWork + QStringLiteral("options.ini"), "Color:red\r\nBackground:yellow\r\n");
    const QString project = writeFile(
        kWork + QStringLiteral("Beach.paf"),
        "AlbumTitle:Beach\r\nColor:navy\r\nEffects:Box Out Effect\r\nScreensaver:No\r\n"
        "AutoPlay:Yes\r\nDuration:2\r\nMusic:C:\\m.wav\r\nFont:Verdana\r\nFontSize:6\r\n"
        "FontColor:lime\r\nFontBackground:gray\r\nBold:Yes\r\nItalic:No\r\nUnderline:No\r\n"
        "Caption:\r\nCaption:Sand\r\nPicture:C:\\Pics\\a.jpg\r\nPicture:C:\\Pics\\b.jpg\r\n"
        "File:_T_a.jpg\r\nWidth:1\r\nHeight:1\r\n");
    // Only the two sources are made. The project also names _T_a.jpg, which this test does not
    // create, and the opened album is expected to use a.jpg itself.
    picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    expectMessages(0);
    runBuilder({}, [&](CCreateAlbumDlg& builder) {
        EXPECT_EQ(builder.model().project().style.color, QStringLiteral("red"));
        // Taking over the saved options is not a change by the user.
        EXPECT_FALSE(builder.model().isModified());
        ModalScript::answerPicker({project});
        builder.OnOpen();
        const AlbumProject& opened = builder.model().project();
        EXPECT_EQ(opened.style.font, QStringLiteral("Verdana"));
        // The project's FontColor replaces the red from the options, while its Color, navy, goes
        // to the page colour box checked below.
        EXPECT_EQ(opened.style.color, QStringLiteral("lime"));
        EXPECT_EQ(opened.pictures[0].currentPath, QStringLiteral("C:\\Pics\\a.jpg"));
        // One caption that is not empty, "Sand", is enough to turn the captions on. The music path
        // likewise turns on the music option.
        EXPECT_TRUE(builder.model().descriptionMode());
        EXPECT_TRUE(builder.model().musicOption());
        // The file's Duration:2 appears as 5, so the stored number is not the text that the box
        // shows.
        EXPECT_EQ(builder.control<QComboBox>(CCreateAlbumDlg::IDC_DURATION)->currentText(),
                  QStringLiteral("5"));
        EXPECT_EQ(builder.control<QComboBox>(CCreateAlbumDlg::IDC_COLOR)->currentText(),
                  QStringLiteral("navy"));
        EXPECT_EQ(builder.control<QComboBox>(CCreateAlbumDlg::IDC_EFFECT)->currentIndex(), 1);
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_DELETE)->isEnabled());
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_DELETE_MUSIC)->isEnabled());
        builder.OnDelete();
        EXPECT_TRUE(builder.model().project().pictures.isEmpty());
        EXPECT_TRUE(builder.model().project().title.isEmpty());
        EXPECT_EQ(builder.model().project().style.font, QStringLiteral("Verdana"));
        // With no picture left there is nothing to edit, move, delete or create.
        for (int off : {CCreateAlbumDlg::IDC_EDIT, CCreateAlbumDlg::IDC_MOVE_UP,
                        CCreateAlbumDlg::IDC_MOVE_DOWN, CCreateAlbumDlg::IDC_DELETE,
                        CCreateAlbumDlg::IDC_CREATE})
            EXPECT_FALSE(builder.control(off)->isEnabled()) << off;
    });
    EXPECT_FALSE(host::files::exists(project));
    EXPECT_TRUE(host::files::exists(QStringLiteral("C:\\Pics\\a.jpg")));
}

// A change of effect or colour rewrites the preview pages right away. It counts as a change to the
// album only when a picture is selected, which the second run shows with an empty album.
TEST_F(CreateAlbumDialogTest, ANewLookIsPreviewedAndCountsOnlyWithASelectedPicture) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 480, 480);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        auto* effects = builder.control<QComboBox>(CCreateAlbumDlg::IDC_EFFECT);
        effects->setCurrentIndex(0);
        builder.OnEffectChange();
        EXPECT_EQ(builder.model().project().effectName, QStringLiteral("Box In Effect"));
        const QString preview = QString::fromUtf8(readFile(kWork + QStringLiteral("preview.htm")));
        // The effect's index in the box goes into the page as its transition number, so index 0
        // gives 0. The picture of 480 by 480 is shown at half size, 240 by 240.
        EXPECT_TRUE(preview.contains(QStringLiteral("Transition=0)")));
        EXPECT_TRUE(preview.contains(QStringLiteral("height=\"240\" width=\"240\"")));
        // This page leads on to preview.htm by its full path, and picture.htm carries the effect's
        // name.
        EXPECT_TRUE(readFile(kWork + QStringLiteral("effects.htm"))
                        .contains("URL=C:\\Program Files\\Orvane\\Albums\\preview.htm"));
        EXPECT_TRUE(readFile(kWork + QStringLiteral("picture.htm")).contains("Box In Effect"));
        auto* colors = builder.control<QComboBox>(CCreateAlbumDlg::IDC_COLOR);
        // Looked up by its text, so the test does not depend on the order of the colours.
        colors->setCurrentIndex(colors->findText(QStringLiteral("teal")));
        builder.OnColorChange();
        EXPECT_TRUE(readFile(kWork + QStringLiteral("preview.htm")).contains("bgcolor=\"teal\""));
    });
    // With the album emptied nothing is selected: a new look is no change.
    runBuilder({}, [&](CCreateAlbumDlg& builder) {
        builder.control<QComboBox>(CCreateAlbumDlg::IDC_EFFECT)->setCurrentIndex(5);
        builder.OnEffectChange();
        // The choice is still remembered in the project; only the modified state stays as it was.
        EXPECT_EQ(builder.model().project().effectNumber, 5);
        EXPECT_FALSE(builder.model().isModified());
    });
}

TEST_F(CreateAlbumDialogTest, TextOptionsSavedFromTheBuilderStyleTheAlbum) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    // The two scripts answer the two openings of the dialog in this order: the first saves bold,
    // the second ticks italic and cancels.
    ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) {
        EXPECT_EQ(d.albumNote, 1);
        d.control<QCheckBox>(CTextOptionsDlg::IDC_BOLD)->click();
        d.clickControl(host::ui::IDOK);
    });
    ModalScript::expect<CTextOptionsDlg>([](CTextOptionsDlg& d) {
        d.control<QCheckBox>(CTextOptionsDlg::IDC_ITALIC)->click();
        d.clickControl(host::ui::IDCANCEL);
    });
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)->setText(QStringLiteral("Hi"));
        builder.OnAddDescription();
        builder.OnTextOptions();
        EXPECT_TRUE(builder.model().project().style.bold);
        // The dialog's colour is taken over together with the bold. An album saved without a visit
        // to this dialog has FontColor:black, as the first test shows.
        EXPECT_EQ(builder.model().project().style.color, QStringLiteral("white"));
        // Saving the options also renews the preview, where the caption now stands in bold.
        EXPECT_TRUE(readFile(kWork + QStringLiteral("preview.htm")).contains("<b>Hi</b>"));
        builder.OnTextOptions(); // closed: the album keeps its style
        EXPECT_FALSE(builder.model().project().style.italic);
    });
    // The look is written to the options as well as to the album, and the cancelled second visit
    // has not undone it.
    EXPECT_TRUE(readFile(kWork + QStringLiteral("options.ini")).contains("Bold:Yes"));
}

// Saving under a new title writes a second file and leaves the first alone. From then on the album
// is the second project, and deleting it must not touch First.paf.
TEST_F(CreateAlbumDialogTest, TwoTitlesMakeTwoProjectsAndDeleteTakesOnlyTheCurrentOne) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    expectMessages(2);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        auto* title = builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE);
        title->setText(QStringLiteral("First"));
        builder.OnSave();
        // A title of 50 letters is still accepted and used whole as the file name.
        title->setText(QString(50, u'S'));
        builder.OnSave();
        EXPECT_FALSE(builder.model().isModified());
        EXPECT_TRUE(builder.control(CCreateAlbumDlg::IDC_DELETE)->isEnabled());
        builder.OnDelete();
    });
    EXPECT_TRUE(host::files::exists(kWork + QStringLiteral("First.paf")));
    EXPECT_FALSE(host::files::exists(kWork + QString(50, u'S') + QStringLiteral(".paf")));
}

} // namespace

// A file far larger than any album project is refused unread, and the user
// is told, where reading it whole took gigabytes and seconds.
TEST_F(CreateAlbumDialogTest, AFileTooLargeToBeAProjectIsRefusedWithAMessage) {
    // This local name hides the fixture's picture function for the rest of the test.
    const QByteArray picture = "Caption:Sea\r\nPicture:C:\\Pics\\a.jpg\r\n";
    // The division rounds down, so one more piece takes the text past the limit. A piece has 36
    // bytes: with a limit of 100 the count would be 2 + 1, giving 108 bytes before the title line
    // is added.
    const QByteArray large =
        "AlbumTitle:Huge\r\n" +
        picture.repeated(int(host::files::largestSettingsFile / picture.size()) + 1);
    const QString project = writeFile(kWork + QStringLiteral("Huge.paf"), large);
    expectMessages(1);
    runBuilder({}, [&](CCreateAlbumDlg& builder) {
        ModalScript::answerPicker({project});
        builder.OnOpen();
        // The file begins with a valid title line, so an empty title shows that not even its start
        // was taken over.
        EXPECT_TRUE(builder.model().project().title.isEmpty());
        EXPECT_TRUE(builder.model().project().pictures.isEmpty());
    });
    EXPECT_EQ(shownMessages(),
              QStringList{page(QStringLiteral(
                  "Unable to open this album.<p>The file is too large to be an album project."))});
}
