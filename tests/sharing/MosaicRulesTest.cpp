// The mosaic's plain rules: the project file read and written, the checks
// in their order, the buttons a list enables, the preview's place and the
// numbered copies of a DVD slide show.

#include "MosaicRules.h"

#include "BurnFolder.h"
#include "MosaicFile.h"
#include "TestMachine.h"
#include "files/Files.h"

namespace {

// Ends in a backslash, so a file name is appended to it directly. NamesAndPaths also uses it as
// the folder MosaicProjectPath must choose.
const QString kMosaicFolder = QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\");

class MosaicFileTest : public MachineTest {};

TEST_F(MosaicFileTest, AListWrittenReadsBackInItsOrder) {
    const QStringList pictures{"C:\\Pics\\b.jpg", "D:\\Trip 2005\\A.PNG", "Z:\\home\\ann\\c.gif"};
    const QString pmf = MosaicProjectPath(QStringLiteral("Trip"));
    ASSERT_TRUE(WriteMosaicFile(pmf, pictures).ok());
    // The bytes are compared, not just the paths: one key per picture, CRLF after each line
    // including the last, and drive letters, spaces and letter case kept as given.
    EXPECT_EQ(readFile(pmf), QByteArray("MosaicPicture:C:\\Pics\\b.jpg\r\n"
                                        "MosaicPicture:D:\\Trip 2005\\A.PNG\r\n"
                                        "MosaicPicture:Z:\\home\\ann\\c.gif\r\n"));
    EXPECT_EQ(ReadMosaicPictures(pmf), pictures);
    // Saved again with fewer pictures, the file holds only those.
    ASSERT_TRUE(WriteMosaicFile(pmf, {pictures[1]}).ok());
    EXPECT_EQ(ReadMosaicPictures(pmf), QStringList{pictures[1]});
}

TEST_F(MosaicFileTest, OnlyLinesWithTheKeyInItsCaseCount) {
    // Mixes lines that count with a different key, two wrong spellings of the right key's case, a
    // blank line, and both CRLF and bare LF endings.
    const QString pmf = writeFile(kMosaicFolder + QStringLiteral("trip.pmf"),
                                  "MosaicName:Trip\r\nMosaicPicture:C:\\Pics\\b.jpg\r\n"
                                  "mosaicPicture:C:\\x.jpg\r\n\r\nMOSAICPICTURE:C:\\y.jpg\n"
                                  "MosaicPicture:D:\\a.png\nMosaicPicture:\r\n");
    // The last line has the key and nothing after the colon, and it still counts, as an empty
    // path. A caller can therefore get an empty string in the list.
    EXPECT_EQ(ReadMosaicPictures(pmf), (QStringList{"C:\\Pics\\b.jpg", "D:\\a.png", ""}));
    // A file that does not exist reads as an empty list, the same result as a project without
    // pictures.
    EXPECT_FALSE(ReadMosaicPictures(QStringLiteral("C:\\none.pmf")));
}

TEST_F(MosaicFileTest, APathThatCannotStayOnOneLineLeavesTheFileAsItWas) {
    const QString pmf =
        writeFile(kMosaicFolder + QStringLiteral("Trip.pmf"), "MosaicPicture:C:\\a.jpg\r\n");
    // The second path holds a line break followed by the key, so written out it would read back as
    // two pictures, C:\b and C:\x.jpg. One such path refuses the whole list, although the first
    // path is good.
    EXPECT_EQ(WriteMosaicFile(pmf, {"C:\\a.jpg", "C:\\b\nMosaicPicture:C:\\x.jpg"}).code(),
              host::ERROR_INVALID_NAME);
    EXPECT_EQ(readFile(pmf), QByteArray("MosaicPicture:C:\\a.jpg\r\n"));
}

TEST(MosaicChecks, EachRefusalInItsOrder) {
    struct Case {
        QString name;
        int pictures;
        const char* message; // nullptr: accepted
    };
    // The first two rows also have too few pictures, yet the name's message comes out, so those
    // name checks run before the count. The limits are tested on both sides: 50 characters pass
    // and 51 do not, 100 pictures pass and 101 do not. A space in the name is accepted, as "July
    // 4th" shows.
    const Case cases[] = {
        {QString(), 0, "Please enter Mosaic Name first."},
        {QString(51, u'a'), 0, "Mosaic Name is too long. Max size is 50 characters."},
        {QString(50, u'a'), 2, nullptr},
        // Names that would make another path than the Mosaic folder's own file.
        {QStringLiteral("..\\..\\Albums\\varn"), 2,
         "Please use only letters and numbers in the Mosaic Name."},
        {QStringLiteral("a/b"), 2, "Please use only letters and numbers in the Mosaic Name."},
        {QStringLiteral("C:trip"), 2, "Please use only letters and numbers in the Mosaic Name."},
        {QStringLiteral("July 4th"), 1, "You need at least two pictures."},
        {QStringLiteral("July 4th"), 100, nullptr},
        {QStringLiteral("July 4th"), 101, "For Mosaic 100 pictures is the max number."},
    };
    for (const Case& c : cases) {
        const auto refused = CheckMosaic(c.name, c.pictures);
        if (!c.message) {
            EXPECT_FALSE(refused) << c.name.toStdString();
            continue;
        }
        // Has to be an ASSERT: the lines below dereference the result, which is empty when nothing
        // was refused.
        ASSERT_TRUE(refused) << c.name.toStdString();
        EXPECT_STREQ(refused->html, c.message);
        // The plain text is the same message with four spaces added at its end, so a change of
        // wording must be made in both forms.
        EXPECT_EQ(QLatin1String(refused->plain), QLatin1String(c.message) + QStringLiteral("    "));
    }
}

TEST(MosaicChecks, NamesAndPaths) {
    EXPECT_EQ(MosaicProjectPath(QStringLiteral("July 4th")), kMosaicFolder + "July 4th.pmf");
    EXPECT_EQ(MosaicNameOfFile(QStringLiteral("D:\\Saved\\July 4th.pmf")), "July 4th");
    // A file name that is nothing but the extension gives an empty name, which CheckMosaic then
    // refuses.
    EXPECT_EQ(MosaicNameOfFile(QStringLiteral("C:\\.pmf")), "");
    const QStringList list{"C:\\Pics\\Beach.jpg"};
    // The whole path is compared without regard to case, so the same file spelled differently
    // counts as already in the list.
    EXPECT_TRUE(IsPictureInMosaic(list, QStringLiteral("c:\\pics\\BEACH.JPG")));
    EXPECT_FALSE(IsPictureInMosaic(list, QStringLiteral("C:\\Pics\\Beach2.jpg")));
}

TEST(MosaicButtons, WhatTheListEnables) {
    // Keep means the button stays as it was, which is a different answer from Enable: the rule
    // leaves that button to its earlier state.
    constexpr Enabling keep = Enabling::Keep, on = Enabling::Enable, off = Enabling::Disable;
    struct Case {
        bool nameEmpty;
        int count;
        bool selected;
        MosaicButtonStates expected; // Delete, Delete Picture, Burn, Print All
    };
    // An empty name disables Delete, and a name leaves it alone. With no pictures, Delete Picture
    // and Print All are kept and Burn goes off. From one picture on, Burn is on and Delete Picture
    // follows the selection, while Print All is off at one picture and on at two.
    const Case cases[] = {
        {true, 0, false, {off, keep, off, keep}}, {false, 0, false, {keep, keep, off, keep}},
        {false, 1, true, {keep, on, on, off}},    {false, 1, false, {keep, off, on, off}},
        {true, 2, true, {off, on, on, on}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MosaicButtonsFor(c.nameEmpty, c.count, c.selected), c.expected)
            << c.nameEmpty << " " << c.count << " " << c.selected;
}

TEST(MosaicPreview, FittedIntoTheBoxAndCentred) {
    struct Case {
        QSize picture;
        QRect drawn;
    };
    // The box is 300 by 300 with its corner at (543, 50). A 600 x 400 picture shrinks to 300 x 200
    // and moves down (300 - 200) / 2 = 50, to y 100. A 3000 x 4000 one becomes 225 x 300, and its
    // side margin of 37.5 is cut to 37, giving x 580. The 100 x 50 picture is centred at its own
    // size, not enlarged.
    const Case cases[] = {
        {{600, 400}, {543, 100, 300, 200}},
        {{3000, 4000}, {580, 50, 225, 300}},
        {{300, 300}, {543, 50, 300, 300}},
        {{100, 50}, {643, 175, 100, 50}},
        // Unreadable pictures measure 0 on a side and show nothing.
        {{640, 0}, {}},
        {{0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MosaicPreviewRect(c.picture), c.drawn)
            << c.picture.width() << " x " << c.picture.height();
}

class MosaicBurnFolderTest : public MachineTest {};

TEST_F(MosaicBurnFolderTest, AFileThatIsALinkGoesAsALink) {
    const QString link = QStringLiteral("C:\\Program Files\\Orvane\\Burn\\1.jpg");
    const QString outside = linkToOutsideFile(link);
    // The folder is passed without a closing backslash here and with one in the next test, so
    // EmptyBurnFolder has to accept both forms.
    EmptyBurnFolder(QStringLiteral("C:\\Program Files\\Orvane\\Burn"));
    expectOnlyTheLinkWent(link, outside);
}

TEST_F(MosaicBurnFolderTest, PicturesAreCopiedUnderTheirNumbersAndFailuresGoOn) {
    const QString folder = QStringLiteral("C:\\Program Files\\Orvane\\Burn\\");
    const QString png = writeFile(QStringLiteral("C:\\Pics\\sea.png"), "png bytes");
    const QString jpg = writeFile(QStringLiteral("C:\\x\\Beach.JPG"), "jpg bytes");
    writeFile(folder + QStringLiteral("old.txt"), "earlier burn");
    // The new third picture becomes 3.JPG, another name, so copying would not overwrite this file.
    // Only the emptying can keep two third pictures from ending up in the folder.
    writeFile(folder + QStringLiteral("3.gif"), "earlier third");
    writeFile(folder + QStringLiteral("keep\\inner.jpg"), "a sub-folder's file");
    // Makes the emptying deal with a read-only file, which must go like the others.
    ASSERT_TRUE(host::files::setReadOnly(folder + QStringLiteral("old.txt"), true).ok());

    EmptyBurnFolder(folder);
    EXPECT_FALSE(host::files::exists(folder + QStringLiteral("old.txt")));
    EXPECT_FALSE(host::files::exists(folder + QStringLiteral("3.gif")));
    // Only the files directly in the folder are removed; a sub-folder and its contents stay.
    EXPECT_TRUE(host::files::exists(folder + QStringLiteral("keep\\inner.jpg")));

    QStringList heard;
    // The middle picture does not exist. The callback hears of each picture in list order with its
    // own status, and the failure does not stop the third from being copied.
    CopyPicturesNumbered({png, QStringLiteral("C:\\gone.jpg"), jpg}, folder,
                         [&](const QString& picture, const host::Status& copied) {
                             heard << picture + (copied.ok() ? " copied" : " failed");
                         });
    EXPECT_EQ(heard, (QStringList{png + " copied", "C:\\gone.jpg failed", jpg + " copied"}));
    EXPECT_EQ(readFile(folder + QStringLiteral("1.png")), "png bytes");
    // The number is the picture's place in the list, not a count of successful copies, so the
    // failed second one leaves a gap and the third is still 3.
    EXPECT_EQ(readFile(folder + QStringLiteral("3.JPG")), "jpg bytes");
    EXPECT_FALSE(host::files::exists(folder + QStringLiteral("2.jpg")));
}

TEST(MosaicBurnNames, NumberAndTheFileNamesLastFourCharacters) {
    // The last four characters of "a.jpg" are ".jpg", which gives 1.jpg. The letter case is kept,
    // as the next line shows.
    EXPECT_EQ(NumberedCopyName(1, QStringLiteral("C:\\Pics\\a.jpg")), "1.jpg");
    EXPECT_EQ(NumberedCopyName(12, QStringLiteral("C:\\Pics\\holiday.PNG")), "12.PNG");
    // No part of the picture's folder reaches the name.
    EXPECT_EQ(NumberedCopyName(2, QStringLiteral("C:\\Pics\\a\\b")), "2b");
    // The path ends in a backslash, so its file name is empty and the number stands alone.
    EXPECT_EQ(NumberedCopyName(3, QStringLiteral("C:\\a\\..\\")), "3");
}

} // namespace
