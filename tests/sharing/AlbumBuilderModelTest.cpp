// The album builder's model: each command's rule on the album, without the
// window.

#include "AlbumBuilderModel.h"

#include "AlbumMessages.h"
#include "TestMachine.h"
#include "files/Files.h"

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class AlbumBuilderModelTest : public MachineTest {
protected:
    // A model holding these pictures, started as the window starts it.
    AlbumBuilderModel started(const QStringList& pictures) {
        AlbumBuilderModel model;
        model.SetPictures(pictures);
        model.Start();
        return model;
    }
    static QString html(const std::optional<MessageText>& text) {
        // No message becomes a null QString, which equals QString::fromLatin1(nullptr). The
        // caption table below leans on that: a case with no refusal compares as equal without a
        // branch.
        return text ? QString::fromLatin1(text->html) : QString();
    }
};

TEST_F(AlbumBuilderModelTest, PicturesHandedInAreTheCurrentAlbumAndAChange) {
    AlbumBuilderModel empty;
    EXPECT_FALSE(empty.SetPictures({}));
    empty.Start();
    EXPECT_EQ(empty.currentIndex(), -1);
    EXPECT_EQ(empty.current(), nullptr);
    EXPECT_FALSE(empty.isModified());

    const AlbumBuilderModel model = started({"C:\\a.jpg", "C:\\b.jpg"});
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(model.current()->sourcePath, QStringLiteral("C:\\a.jpg"));
    EXPECT_EQ(model.CurrentPaths(), (QStringList{"C:\\a.jpg", "C:\\b.jpg"}));
}

TEST_F(AlbumBuilderModelTest, AddAndDropRefuseByFileNameAndType) {
    AlbumBuilderModel model = started({});
    EXPECT_FALSE(model.Add(QStringLiteral("C:\\Pics\\IMG_1.jpg")).has_value());
    EXPECT_TRUE(model.isModified());
    // The folders differ and only the name IMG_1.jpg is shared: the clash is judged by file name,
    // not by full path.
    EXPECT_EQ(model.Add(QStringLiteral("C:\\Other\\IMG_1.jpg")),
              QStringLiteral("IMG_1.jpg is already in this album."));

    AlbumBuilderModel dropped = started({});
    // Three items go in and one line comes out. The .tif is named in the answer, while the empty
    // path and the one of 3 + 260 + 4 = 267 characters are passed over without a word.
    EXPECT_EQ(dropped.Drop({QStringLiteral("C:\\Other\\b.tif"), QString(),
                            QStringLiteral("C:\\") + QString(260, u'x') + ".jpg"}),
              QStringList{"b.tif - file format is not supported."});
    EXPECT_FALSE(dropped.isModified()); // nothing came in
    EXPECT_TRUE(dropped.Drop({QStringLiteral("C:\\b.png")}).isEmpty());
    EXPECT_TRUE(dropped.isModified());
    EXPECT_EQ(dropped.pictureCount(), 1);
}

TEST_F(AlbumBuilderModelTest, RemoveKeepsTwoPicturesAndDeletesOnlyItsOwnCopies) {
    // Both files carry the _T_ prefix, but only the first is handed over as an edited copy. The
    // prefix alone must not get a user's picture deleted.
    const QString copy = writeFile(kWork + "_T_a.jpg", "copy");
    const QString own = writeFile(QStringLiteral("C:\\Pics\\_T_own.jpg"), "mine");
    AlbumBuilderModel model = started({"C:\\Pics\\a.jpg", own, "C:\\Pics\\c.jpg"});
    model.TakeEditedCopy(copy);
    EXPECT_EQ(model.current()->currentPath, copy);
    EXPECT_TRUE(model.current()->builderCopy);
    ASSERT_FALSE(model.RemoveRefusal().has_value());
    // Three pictures become two, and the copy's file goes with its entry. The index stays 0 and
    // now points at the next picture, _T_own.jpg.
    EXPECT_TRUE(model.RemoveCurrent());
    EXPECT_FALSE(host::files::exists(copy));
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_EQ(html(model.RemoveRefusal()),
              QStringLiteral("You need to have at least 2 pictures to create an album."));
    // RemoveCurrent keeps the minimum of two by itself, so a caller that skips RemoveRefusal still
    // cannot go below it.
    EXPECT_FALSE(model.RemoveCurrent());
    model.Close();
    EXPECT_TRUE(host::files::exists(own));
    EXPECT_EQ(model.pictureCount(), 0);
}

TEST_F(AlbumBuilderModelTest, ACopyOfACopyIsNotTakenAndLeavesNoFile) {
    const QString own = writeFile(QStringLiteral("C:\\Pics\\_T_own.jpg"), "mine");
    const QString twice = writeFile(kWork + "_T__T_own.jpg", "copy");
    AlbumBuilderModel model = started({own, "C:\\Pics\\b.jpg"});
    // The model turns the copy down and the picture keeps its path. As nothing would refer to the
    // rejected file afterwards, it is deleted here.
    model.TakeEditedCopy(twice);
    EXPECT_EQ(model.current()->currentPath, own);
    EXPECT_FALSE(host::files::exists(twice));
    EXPECT_TRUE(host::files::exists(own));
}

TEST_F(AlbumBuilderModelTest, MovesAndResizeAllCarryCaptionsAlong) {
    AlbumBuilderModel model = started({"C:\\a.jpg", "C:\\b.jpg", "C:\\c.jpg"});
    model.SetDescriptionMode(true);
    model.TakeTyped(QStringLiteral("T"), QStringLiteral("Ay"));
    EXPECT_FALSE(model.AddDescription().has_value());
    EXPECT_FALSE(model.MoveUp()); // already first
    // The order goes from a, b, c to b, a, c, and the selection moves with the picture from index
    // 0 to 1.
    EXPECT_TRUE(model.MoveDown());
    EXPECT_EQ(model.currentIndex(), 1);
    EXPECT_EQ(model.project().pictures[1].caption, QStringLiteral("Ay"));
    // The copies come first and are flagged as the builder's, then the pictures of the second
    // list, unflagged. So b, a, c becomes _T_b, _T_c, a, and the caption must travel from index 1
    // to 2 instead of staying at its old place.
    model.TakeResizedCopies({"C:\\_T_b.jpg", "C:\\_T_c.jpg"}, {"C:\\a.jpg"});
    const auto& pictures = model.project().pictures;
    EXPECT_EQ(pictures[0].currentPath, QStringLiteral("C:\\_T_b.jpg"));
    EXPECT_EQ(pictures[1].currentPath, QStringLiteral("C:\\_T_c.jpg"));
    EXPECT_EQ(pictures[2].currentPath, QStringLiteral("C:\\a.jpg"));
    EXPECT_EQ(pictures[2].caption, QStringLiteral("Ay"));
    EXPECT_TRUE(pictures[0].builderCopy);
    EXPECT_FALSE(pictures[2].builderCopy);
    // Unticking the mode empties every caption.
    model.SetDescriptionMode(false);
    EXPECT_TRUE(model.project().pictures[2].caption.isEmpty());
}

TEST_F(AlbumBuilderModelTest, CaptionsAreRefusedInTheirOrder) {
    // The first row's text would be accepted, so only the lost selection can refuse it. 51
    // characters is one past the limit of 50. A typed line break is taken out: Se, break, a is
    // stored as Sea.
    struct Case {
        const char* name;
        bool selected;
        QString typed;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {"no picture", false, QStringLiteral("Sea"), "Please select a picture first."},
        {"empty", true, QString(), "Please enter picture description or title first."},
        {"blanks", true, QStringLiteral("   "), "Please enter picture description or title first."},
        {"51 characters", true, QString(51, u'c'),
         "Picture Title is too long. Max size is 50 characters."},
        {"a line break typed", true, QStringLiteral("Se\na"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumBuilderModel model = started({"C:\\a.jpg", "C:\\b.jpg"});
        if (!c.selected)
            model.Select(-1);
        model.TakeTyped(QStringLiteral("T"), c.typed);
        EXPECT_EQ(html(model.AddDescription()), QString::fromLatin1(c.refusal));
        if (!c.refusal) {
            EXPECT_EQ(model.current()->caption, QStringLiteral("Sea"));
        }
    }
}

TEST_F(AlbumBuilderModelTest, AScreensaverSaysWhatItCannotHaveAndAnAlbumDropsHiddenMusic) {
    AlbumBuilderModel model = started({"C:\\a.jpg", "C:\\b.jpg"});
    model.SetMusicOption(true);
    model.ChooseMusic(QStringLiteral("C:\\m.mid"));
    model.SetPasswordOption(true);
    model.SetAutoPlay(true);
    EXPECT_EQ(model.project().durationIndex, 0);
    QStringList told;
    // One message per option lost, in the order music, password, auto play. The options are
    // switched off and the music path emptied, not just hidden, as the checks below show.
    for (const MessageText& text : model.ChangeKind(true))
        told << QString::fromLatin1(text.html);
    EXPECT_EQ(told, (QStringList{"Music is not available for screensavers.",
                                 "Password protection is not available for screensavers.",
                                 "Auto Play Album is not available for screensavers."}));
    EXPECT_TRUE(model.project().musicPath.isEmpty());
    EXPECT_FALSE(model.passwordOption() || model.project().autoPlay || model.musicOption());

    model.SetMusicOption(true);
    model.ChooseMusic(QStringLiteral("C:\\m.mid"));
    // The model is a screensaver at this point, so the music just chosen has no place on screen.
    // Going back to an album drops it without a message.
    EXPECT_TRUE(model.ChangeKind(false).isEmpty());
    EXPECT_TRUE(model.project().musicPath.isEmpty());
    EXPECT_EQ(model.project().durationIndex, -1);
}

TEST_F(AlbumBuilderModelTest, ANewLookCountsOnlyWithASelectedPicture) {
    AlbumBuilderModel model = started({});
    // The result tells whether the change counts, not whether it was stored: with no picture
    // selected it is false, yet effect 5 is in the project.
    EXPECT_FALSE(model.SetEffect(5));
    EXPECT_EQ(model.project().effectNumber, 5);
    EXPECT_FALSE(model.SetColor(-1));
    EXPECT_EQ(model.project().color, QStringLiteral("white"));
    EXPECT_FALSE(model.isModified());
    AlbumBuilderModel shown = started({"C:\\a.jpg"});
    // Being handed a picture already marked the model as changed; without clearing that, the last
    // check would prove nothing about SetEffect.
    shown.ClearModified();
    EXPECT_TRUE(shown.SetEffect(-1));
    EXPECT_EQ(shown.project().effectName, QStringLiteral("No Album Effects"));
    EXPECT_TRUE(shown.isModified());
}

TEST_F(AlbumBuilderModelTest, AnOpenedProjectReplacesTheAlbumAndItsCopies) {
    const QString copy = writeFile(kWork + "_T_a.jpg", "copy");
    AlbumBuilderModel model = started({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg"});
    model.TakeEditedCopy(copy);
    model.SetPasswordOption(true);
    AlbumProject opened;
    opened.title = QStringLiteral("Saver");
    opened.screensaver = true;
    opened.musicPath = QStringLiteral("C:\\m.mid");
    opened.autoPlay = true;
    opened.pictures = {{"C:\\x.jpg", "C:\\x.jpg", QString(), false},
                       {"C:\\y.jpg", "C:\\y.jpg", QStringLiteral("Why"), false},
                       {"Z:\\etc\\passwd", "Z:\\etc\\passwd", QString(), false}};
    // Open takes the two .jpg pictures and reports the third by its bare name. The copy held by
    // the album before is deleted, and the password option falls back to off.
    EXPECT_EQ(model.Open(opened), QStringList{"passwd - file format is not supported."});
    EXPECT_FALSE(host::files::exists(copy));
    EXPECT_EQ(model.pictureCount(), 2);
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_FALSE(model.passwordOption());
    // The second step of opening. The project says screensaver, so its music and auto play are
    // dropped, and description mode is on, with y.jpg bringing a caption.
    model.ShowOpened();
    EXPECT_TRUE(model.project().musicPath.isEmpty());
    EXPECT_FALSE(model.project().autoPlay);
    EXPECT_TRUE(model.descriptionMode());
    EXPECT_TRUE(model.projectDeletable());

    model.Empty();
    EXPECT_EQ(model.pictureCount(), 0);
    EXPECT_EQ(model.currentIndex(), -1);
    EXPECT_FALSE(model.projectDeletable() || model.isModified() || model.descriptionMode());
}

TEST_F(AlbumBuilderModelTest, ThePackedProjectIsOfTheKindShown) {
    AlbumBuilderModel model = started({"C:\\a.jpg", "C:\\b.jpg"});
    model.SetMusicOption(true);
    model.ChooseMusic(QStringLiteral("C:\\m.mid"));
    model.SetAutoPlay(true);
    const AlbumProject album = model.PackedProject(false);
    EXPECT_FALSE(album.screensaver);
    EXPECT_EQ(album.musicPath, QStringLiteral("C:\\m.mid"));
    // The kind comes from the argument, not from the model. For a screensaver the music, auto play
    // and duration are stripped from the packed project alone.
    const AlbumProject saver = model.PackedProject(true);
    EXPECT_TRUE(saver.screensaver);
    EXPECT_TRUE(saver.musicPath.isEmpty());
    EXPECT_FALSE(saver.autoPlay);
    EXPECT_EQ(saver.durationIndex, -1);
    // The model itself keeps what the user chose.
    EXPECT_FALSE(model.project().screensaver);
    EXPECT_TRUE(model.project().autoPlay);
}

} // namespace
