/*
 * Pins down what a new picture name or a keyword may look like, where a copied picture lands, and
 * which files go when a folder is emptied. The name check works on a string passed by pointer and
 * may rewrite it; a refusal carries one message in two forms, html for a message page and plain
 * with its own line ends. The copy rules are pure string work and need no files. The folder tests
 * write real entries on the test machine, empty the folder, then list it again, with failures
 * injected before the call they are meant to hit.
 */
#include "FolderEmptying.h"
#include "NameRules.h"
#include "PictureCopy.h"
#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>

namespace {

// These are the html forms. The plain form of the same refusal differs in its tail and in how it
// breaks a line, so it is spelled out where it is tested.
const QString kEnterName = QStringLiteral("Please enter new name first.");
const QString kTooLong = QStringLiteral("New name is too long. Max size is 100 characters.");
const QString kLettersOnly = QStringLiteral(
    "New name must include letters and numbers only.<p>No spaces or any special characters.");

TEST(NameRulesTest, NewNamesAreLettersDigitsAndSpacesUpToAHundred) {
    struct Case {
        QString name;
        QString refusal; // empty: accepted
        QString kept;    // the name after the check
    };
    // Blanks around an accepted name stay, but a name of blanks alone comes back empty. The third
    // column catches a check that trims too much or too little.
    const Case cases[] = {
        {QStringLiteral("Trip 2005"), {}, QStringLiteral("Trip 2005")},
        {QStringLiteral("  Trip  "), {}, QStringLiteral("  Trip  ")},
        {QString(100, u'a'), {}, QString(100, u'a')},
        {QString(101, u'a'), kTooLong, QString(101, u'a')},
        // Too long is told before the characters are looked at.
        {QString(101, u'-'), kTooLong, QString(101, u'-')},
        {QString(), kEnterName, QString()},
        {QStringLiteral("   "), kEnterName, QString()},
        {QStringLiteral("Trip-2005"), kLettersOnly, QStringLiteral("Trip-2005")},
        {QStringLiteral("Trip_2005"), kLettersOnly, QStringLiteral("Trip_2005")},
        {QStringLiteral("Trip.2005"), kLettersOnly, QStringLiteral("Trip.2005")},
        {QStringLiteral("Caf\u00e9"), kLettersOnly, QStringLiteral("Caf\u00e9")},
        {QStringLiteral("Trip\t2005"), kLettersOnly, QStringLiteral("Trip\t2005")},
        {QStringLiteral("..\\Windows"), kLettersOnly, QStringLiteral("..\\Windows")},
    };
    for (const Case& c : cases) {
        // The check may write to the string it is given, so it gets a copy and the expected values
        // of the case stay as they were.
        QString name = c.name;
        const auto refusal = CheckNewName(&name);
        // An accepted name yields no refusal, which is compared here as an empty string.
        EXPECT_EQ(refusal ? refusal->html : QString(), c.refusal) << c.name.toStdString();
        EXPECT_EQ(name, c.kept) << c.name.toStdString();
    }
}

TEST(NameRulesTest, PlainFormsEndInFourBlanksOrBreakTheLine) {
    QString name = QStringLiteral("a-b");
    EXPECT_EQ(
        CheckNewName(&name)->plain,
        QStringLiteral("New name must include letters and numbers only.\n    No spaces or any "
                       "special characters."));
    name = QString();
    EXPECT_EQ(CheckNewName(&name)->plain, QStringLiteral("Please enter new name first.    "));
    name = QString(101, u'x');
    EXPECT_EQ(CheckNewName(&name)->plain,
              QStringLiteral("New name is too long. Max size is 100 characters.    "));
}

TEST(NameRulesTest, KeywordsHoldAtMostThirtyCharacters) {
    // Thirty is still allowed, and so is an empty keyword, whereas an empty name is refused.
    EXPECT_FALSE(CheckKeyword(QString(30, u'k')));
    EXPECT_FALSE(CheckKeyword(QString()));
    const auto refusal = CheckKeyword(QString(31, u'k'));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->html, QStringLiteral("Keyword is too long. Max size is 30 characters."));
    EXPECT_EQ(refusal->plain,
              QStringLiteral("Keyword is too long. Max size is 30 characters.    "));
    // Thirty letters outside the basic plane are thirty characters.
    QString wide;
    // Each of these takes two UTF-16 units, so the string has a size() of 60. A limit counted in
    // units would refuse it.
    for (int i = 0; i < 30; ++i)
        wide += QString::fromUcs4(U"\U0001F431", 1);
    EXPECT_FALSE(CheckKeyword(wide));
}

TEST(PictureCopyTest, TargetsAreNamedInTheDestination) {
    struct Case {
        const char* destination;
        const char* picture;
        const char* newName;
        const char* target;
        const char* caption;
    };
    // The destination may end in a backslash or not, and exactly one separates it from the name. A
    // new name takes the picture's extension with its case kept: cat.JPG renamed Tom becomes
    // Tom.JPG. An empty new name keeps the old one and leaves the "To" part out of the caption.
    const Case cases[] = {
        {"C:\\Pics", "D:\\a\\cat.jpg", "", "C:\\Pics\\cat.jpg", "Copy cat.jpg"},
        {"E:\\", "D:\\a\\cat.jpg", "", "E:\\cat.jpg", "Copy cat.jpg"},
        {"C:\\My Documents\\", "D:\\a\\cat.jpg", "", "C:\\My Documents\\cat.jpg", "Copy cat.jpg"},
        {"C:\\Pics", "D:\\a\\cat.JPG", "Tom", "C:\\Pics\\Tom.JPG", "Copy cat.JPG To Tom.JPG"},
        {"E:\\", "D:\\a\\cat.png", "Trip 2005", "E:\\Trip 2005.png",
         "Copy cat.png To Trip 2005.png"},
    };
    for (const Case& c : cases) {
        const QString picture = QString::fromLatin1(c.picture);
        const QString newName = QString::fromLatin1(c.newName);
        EXPECT_EQ(CopyTargetPath(QString::fromLatin1(c.destination), picture, newName),
                  QString::fromLatin1(c.target));
        EXPECT_EQ(CopyCaption(picture, newName), QString::fromLatin1(c.caption));
    }
}

class EmptyFolderTest : public MachineTest {};

TEST_F(EmptyFolderTest, DeletesOnlyThePicturesOfTheFolderItself) {
    const QString folder = QStringLiteral("C:\\Pics");
    // The extension decides, whatever its case, and .jpeg is not among the ones that go. The
    // folder trip.jpg is named like a picture and must survive with its content.
    for (const char* name : {"a.jpg", "b.GIF", "c.png", "d.Bmp", "notes.txt", "keep.jpeg",
                             "sub\\inner.jpg", "trip.jpg\\inside.png"})
        writeFile(folder + u'\\' + QLatin1String(name), "x");
    writeFile(folder + QStringLiteral("\\locked.jpg"), "x");
    EXPECT_TRUE(host::files::setReadOnly(folder + QStringLiteral("\\locked.jpg"), true).ok());

    // The five are a.jpg, b.GIF, c.png, d.Bmp and locked.jpg; being read-only does not spare a
    // picture.
    EXPECT_EQ(EmptyFolder(folder), 5);
    QStringList left;
    for (const auto& entry : host::files::listFolder(folder).entries)
        left << entry.name;
    // The comparison includes the order in which listFolder gives the names.
    EXPECT_EQ(left, (QStringList{"keep.jpeg", "notes.txt", "sub", "trip.jpg"}));
    EXPECT_TRUE(host::files::exists(folder + QStringLiteral("\\sub\\inner.jpg")));
    EXPECT_TRUE(host::files::exists(folder + QStringLiteral("\\trip.jpg\\inside.png")));
}

TEST_F(EmptyFolderTest, CountsAPictureThatStaysAgainstTheOnesDeleted) {
    // This folder ends in a backslash, the one in the test above does not; both forms must work.
    const QString folder = QStringLiteral("C:\\Pics\\");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeFile(folder + QLatin1String(name), "x");
    host::files::injectFailure(folder + QStringLiteral("b.jpg"),
                               host::files::InjectedFailure::InUse);
    // Two pictures go and one stays, so the result is 2 - 1 = 1 and not the number deleted.
    EXPECT_EQ(EmptyFolder(folder), 1);
    EXPECT_TRUE(host::files::exists(folder + QStringLiteral("b.jpg")));
}

TEST_F(EmptyFolderTest, AFolderThatCannotBeListedIsLeftAlone) {
    EXPECT_EQ(EmptyFolder(QStringLiteral("C:\\Nowhere")), 0);
    writeFile(QStringLiteral("C:\\Pics\\a.jpg"), "x");
    host::files::injectFailure(QStringLiteral("C:\\Pics"), host::files::InjectedFailure::Missing);
    EXPECT_EQ(EmptyFolder(QStringLiteral("C:\\Pics")), 0);
    // The injected failure is lifted first, so that the check looks at the folder as it really is.
    host::files::clearInjectedFailures();
    EXPECT_TRUE(host::files::exists(QStringLiteral("C:\\Pics\\a.jpg")));
}

// A picture that is a link to a file elsewhere goes as a link; the file it
// points to keeps its permissions.
TEST_F(EmptyFolderTest, APictureThatIsALinkGoesAsALink) {
    const QString link = QStringLiteral("C:\\Pics\\linked.jpg");
    const QString outside = linkToOutsideFile(link);
    EXPECT_EQ(EmptyFolder(QStringLiteral("C:\\Pics")), 1);
    expectOnlyTheLinkWent(link, outside);
    const QString listed = QStringLiteral("C:\\Pics\\listed.jpg");
    const QString alsoOutside = linkToOutsideFile(listed);
    // The same rule holds when the link is handed over by path instead of being found by listing
    // its folder.
    EXPECT_EQ(DeletePictureFiles({listed}), 1);
    expectOnlyTheLinkWent(listed, alsoOutside);
}

} // namespace
