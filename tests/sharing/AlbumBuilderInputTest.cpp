// What reaches the album builder from outside (a shared project file, a title
// or caption typed or pasted, keys in its list) changes only the album, and
// only as the builder's own rules allow.

#include "AlbumBuilderTest.h"
#include "ScreenReader.h"
#include "ShownNames.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using host::ui::IDNO;
using host::ui::ModalScript;

namespace {

using AlbumBuilderInputTest = AlbumBuilderTest;

// The title names the project file Delete removes: one that climbs out of
// the work folder, typed or read from a shared project, deletes nothing and
// says why.
TEST_F(AlbumBuilderInputTest, DeleteAppliesTheTitleRuleBeforeAnyPath) {
    const QString victim =
        writeFile(QStringLiteral("C:\\My Documents\\victim.paf"), "AlbumTitle:mine\r\n");
    const QString hostile = writeFile(kWork + QStringLiteral("shared.paf"),
                                      "AlbumTitle:..\\..\\..\\My Documents\\victim\r\n"
                                      "Picture:C:\\Pics\\a.jpg\r\nPicture:C:\\Pics\\b.jpg\r\n");
    picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    struct Case {
        const char* name;
        std::function<void(CCreateAlbumDlg&)> entitle;
    } cases[] = {
        {"typed",
         [](CCreateAlbumDlg& b) {
             b.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)
                 ->setText(QStringLiteral("..\\..\\..\\My Documents\\victim"));
         }},
        {"read from a project",
         [&](CCreateAlbumDlg& b) {
             ModalScript::answerPicker({hostile});
             b.OnOpen();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMessages(1);
        runBuilder({}, [&](CCreateAlbumDlg& builder) {
            c.entitle(builder);
            builder.OnDelete();
        });
        EXPECT_EQ(shownMessages().back(),
                  page(QStringLiteral("Please use only letters and numbers in the title.")));
        EXPECT_TRUE(host::files::exists(victim));
    }
}

// A line break typed or pasted into a caption or the title would forge a
// line of the project file ("Picture:C:\x.jpg"): it is dropped where it is
// typed, so the project saves and reopens with the album's own pictures.
TEST_F(AlbumBuilderInputTest, LineBreaksTypedIntoCaptionsAndTitlesAreDropped) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    picture(QStringLiteral("C:\\x.jpg"), 4, 3);
    expectMessages(1);
    runBuilder({a, b}, [](CCreateAlbumDlg& builder) {
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE)
            ->setText(QStringLiteral("Tr\nip\x01"));
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        builder.control<QLineEdit>(CCreateAlbumDlg::IDC_DESCRIPTION)
            ->setText(QStringLiteral("Sea\nPicture:C:\\x.jpg"));
        builder.OnAddDescription();
        builder.OnSave();
    });
    EXPECT_EQ(shownMessages(),
              QStringList{page(QStringLiteral("Your album was saved successfully."))});
    const auto reopened = ReadProjectFile(kWork + QStringLiteral("Trip.paf"));
    ASSERT_TRUE(reopened.has_value());
    ASSERT_EQ(reopened->pictures.size(), 2);
    EXPECT_EQ(reopened->pictures[0].caption, QStringLiteral("SeaPicture:C:\\x.jpg"));
}

// Typing stops at the title's and the caption's 50 characters; a longer
// title read from a project stays whole, and Save refuses it rather than
// save the album under a title cut unseen.
TEST_F(AlbumBuilderInputTest, ALongTitleReadFromAProjectIsRefusedNotCut) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    const QString longTitle(60, u'T');
    const QString project = writeFile(
        kWork + QStringLiteral("shared.paf"),
        ("AlbumTitle:" + longTitle + "\r\nPicture:" + a + "\r\nPicture:" + b + "\r\n").toUtf8());
    expectMessages(1);
    runBuilder({}, [&](CCreateAlbumDlg& builder) {
        ModalScript::answerPicker({project});
        builder.OnOpen();
        auto* title = builder.control<QLineEdit>(CCreateAlbumDlg::IDC_TITLE);
        EXPECT_EQ(title->text(), longTitle);
        builder.OnSave();
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_DESCRIPTION_TICK)->click();
        for (int id : {CCreateAlbumDlg::IDC_TITLE, CCreateAlbumDlg::IDC_DESCRIPTION}) {
            auto* box = builder.control<QLineEdit>(id);
            box->clear();
            QTest::keyClicks(box, QString(51, u'x'));
            EXPECT_EQ(box->text().size(), 50) << id;
        }
    });
    EXPECT_EQ(shownMessages(),
              QStringList{page(QStringLiteral("Title is too long. Max size is 50 characters."))});
    EXPECT_FALSE(host::files::exists(kWork + QString(50, u'T') + QStringLiteral(".paf")));
}

// A shared project may name any file; it brings only what Add would have
// taken, and says once what it left out.
TEST_F(AlbumBuilderInputTest, AProjectBringsOnlyWhatAddWouldTakeAndSaysWhatItLeftOut) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    picture(QStringLiteral("C:\\Other\\a.jpg"), 4, 3);
    const QString project = writeFile(
        kWork + QStringLiteral("shared.paf"),
        "AlbumTitle:Shared\r\nCaption:one\r\nCaption:secret\r\nCaption:twin\r\nCaption:two\r\n"
        "Picture:C:\\Pics\\a.jpg\r\nPicture:Z:\\etc\\passwd\r\nPicture:C:\\Other\\a.jpg\r\n"
        "Picture:C:\\Pics\\b.jpg\r\n");
    expectMessages(1);
    runBuilder({}, [&](CCreateAlbumDlg& builder) {
        ModalScript::answerPicker({project});
        builder.OnOpen();
        const auto& pictures = builder.model().project().pictures;
        ASSERT_EQ(pictures.size(), 2);
        EXPECT_EQ(pictures[0].sourcePath, a);
        EXPECT_EQ(pictures[1].sourcePath, b);
        EXPECT_EQ(pictures[1].caption, QStringLiteral("two"));
        EXPECT_EQ(builder.control<QTreeWidget>(CCreateAlbumDlg::IDC_PICTURES)->topLevelItemCount(),
                  2);
    });
    EXPECT_EQ(shownMessages(),
              QStringList{page(QStringLiteral("Some pictures of this album were left out:<p>"
                                              "passwd - file format is not supported.<br>"
                                              "a.jpg is already in this album."))});
}

// Home, End and the page keys move the list's highlight: the picture the
// buttons and the preview act on moves with it.
TEST_F(AlbumBuilderInputTest, EveryKeyThatMovesTheHighlightMovesTheCurrentPicture) {
    QStringList pictures;
    for (int i = 0; i < 30; ++i)
        pictures << picture(QStringLiteral("C:\\Pics\\p%1.jpg").arg(i, 2, 10, QChar(u'0')), 4, 3);
    runBuilder(pictures, [&](CCreateAlbumDlg& builder) {
        auto* list = builder.control<QTreeWidget>(CCreateAlbumDlg::IDC_PICTURES);
        const auto highlighted = [list] {
            return list->indexOfTopLevelItem(list->selectedItems().value(0));
        };
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_EQ(builder.model().currentIndex(), 29);
        EXPECT_EQ(highlighted(), 29);
        EXPECT_TRUE(readFile(kWork + QStringLiteral("preview.htm")).contains("p29.jpg"));
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_MOVE_DOWN)->isEnabled());
        QTest::keyClick(list, Qt::Key_PageUp);
        EXPECT_LT(builder.model().currentIndex(), 29);
        EXPECT_EQ(highlighted(), builder.model().currentIndex());
        QTest::keyClick(list, Qt::Key_Home);
        EXPECT_EQ(builder.model().currentIndex(), 0);
        EXPECT_EQ(highlighted(), 0);
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_MOVE_UP)->isEnabled());
        QTest::keyClick(list, Qt::Key_PageDown);
        EXPECT_GT(builder.model().currentIndex(), 0);
        EXPECT_EQ(highlighted(), builder.model().currentIndex());
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(highlighted(), builder.model().currentIndex());
    });
}

// Music hidden with its option would still go into the album.
TEST_F(AlbumBuilderInputTest, ChoosingAnAlbumAgainDropsTheMusicItHides) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    const QString music = writeFile(QStringLiteral("C:\\WINDOWS\\Media\\song.mid"), "MThd");
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        builder.control<QCheckBox>(CCreateAlbumDlg::IDC_MUSIC_TICK)->click();
        ModalScript::answerPicker({music});
        builder.OnAddMusic();
        ASSERT_EQ(builder.model().project().musicPath, music);
        builder.control<QComboBox>(CCreateAlbumDlg::IDC_KIND)->setCurrentIndex(0);
        builder.OnKindChange();
        EXPECT_FALSE(builder.control(CCreateAlbumDlg::IDC_MUSIC)->isVisibleTo(&builder));
        EXPECT_TRUE(builder.model().project().musicPath.isEmpty());
    });
}

// The builder's copies belong to the album it holds: opening another one,
// or a copy the album does not take, leaves none behind in the work folder.
TEST_F(AlbumBuilderInputTest, NoCopyOfTheBuildersIsLeftBehind) {
    const QString a = picture(QStringLiteral("C:\\Pics\\a.jpg"), 40, 30);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 40, 30);
    const QString own = picture(QStringLiteral("C:\\Pics\\_T_own.jpg"), 40, 30);
    const QString project = writeFile(kWork + QStringLiteral("Other.paf"),
                                      "AlbumTitle:Other\r\nPicture:C:\\Pics\\b.jpg\r\n");
    ModalScript::answerMessage(IDNO); // not saved before the open
    runBuilder(
        {a, own},
        [&](CCreateAlbumDlg& builder) {
            builder.OnEdit(); // a becomes _T_a.jpg
            ASSERT_TRUE(host::files::exists(kWork + QStringLiteral("_T_a.jpg")));
            builder.OnListKeyDown(Qt::Key_Down);
            builder.OnEdit(); // the user's _T_own.jpg: its copy is not taken
            EXPECT_EQ(builder.model().project().pictures[1].currentPath, own);
            EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("_T__T_own.jpg")));
            ModalScript::answerPicker({project});
            builder.OnOpen();
            EXPECT_FALSE(host::files::exists(kWork + QStringLiteral("_T_a.jpg")));
        },
        [this](CCreateAlbumDlg& builder) { builder.quickResize = resizer(20, 15); });
    for (const QString& source : {a, b, own})
        EXPECT_TRUE(host::files::exists(source)) << source.toStdString();
}

// A name's stand-ins (a ":" or a backslash of a Linux name) show as the
// characters they stand for, and a screen reader reads them so; the items
// keep the paths the builder uses.
TEST_F(AlbumBuilderInputTest, TheListShowsTheNamesRealCharacters) {
    const QString a = picture(QString::fromUtf8("C:\\Pics\\10\xef\x80\xba"
                                                "30 a\xef\x81\x9c"
                                                "b.jpg"),
                              4, 3);
    const QString b = picture(QStringLiteral("C:\\Pics\\b.jpg"), 4, 3);
    runBuilder({a, b}, [&](CCreateAlbumDlg& builder) {
        auto* list = builder.control<QTreeWidget>(CCreateAlbumDlg::IDC_PICTURES);
        EXPECT_EQ(list->topLevelItem(0)->text(0), a);
        const auto* delegate = dynamic_cast<const ShownNameDelegate*>(list->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        EXPECT_EQ(delegate->displayText(a, QLocale()), QStringLiteral("C:\\Pics\\10:30 a\\b.jpg"));
        builder.show();
        EXPECT_EQ(accessibleItemText(list, 0), QStringLiteral("C:\\Pics\\10:30 a\\b.jpg"));
    });
}

} // namespace
