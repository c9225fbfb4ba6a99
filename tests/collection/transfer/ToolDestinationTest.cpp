/*
 * Checks the free functions that choose and test a destination folder before a tool copies into
 * it. One makes the dated folder and names a fallback, one tries whether a folder takes files, and
 * two tell an earlier archive from other content and find a folder name for the next run. They are
 * called directly, with the simulated disk, clock and injected failures as their only
 * surroundings.
 */
#include "ToolDestination.h"

#include "CDateFolderName.h"
#include "TransferMachine.h"

using host::files::InjectedFailure;

namespace {

class ToolDestinationTest : public TransferMachine {};

TEST_F(ToolDestinationTest, TheDateNameIsTwoDigitMonthAndDayAndTheYear) {
    EXPECT_EQ(CDateFolderName().GetText(), kToday);
    // One minute before midnight at the end of a year: the name must still carry the 31st and the
    // old year.
    host::system::setClockForTests(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    EXPECT_EQ(CDateFolderName().GetText(), QStringLiteral("12-31-2026"));
}

// On a fresh machine the pictures folder holds no "My Pictures" yet: the
// root is made with the dated folder, which the tool then falls back to.
TEST_F(ToolDestinationTest, TheDatedDestinationIsMadeWithItsRoot) {
    // The test only means something while the root is missing, so it stops here if the root
    // already exists.
    ASSERT_FALSE(host::files::exists(kMyPictures));
    const ToolDestination made = MakeDatedDestination(kMyPictures);
    EXPECT_EQ(made.destination, kMyPictures + QStringLiteral("\\07-04-2005"));
    EXPECT_EQ(made.fallback, made.destination);
    EXPECT_TRUE(host::files::isFolder(made.destination));
    // Made a second time, the folders are simply there.
    EXPECT_EQ(MakeDatedDestination(kMyPictures).fallback, made.destination);
}

TEST_F(ToolDestinationTest, ADatedFolderThatCannotBeMadeLeavesTheRootAsFallback) {
    host::files::injectFailure(QStringLiteral("C:\\Orvane Archive"), InjectedFailure::ReadOnly);
    const ToolDestination made = MakeDatedDestination(QStringLiteral("C:\\Orvane Archive"));
    // The destination still names the dated folder although it could not be made. The fallback is
    // the part that tells the difference: it equals the destination on success and the root on
    // failure.
    EXPECT_EQ(made.destination, QStringLiteral("C:\\Orvane Archive\\07-04-2005"));
    EXPECT_EQ(made.fallback, QStringLiteral("C:\\Orvane Archive"));
}

TEST_F(ToolDestinationTest, TheProbeTellsAWritableFolderAndLeavesNothingBehind) {
    folder(QStringLiteral("C:\\Pics"));
    EXPECT_TRUE(DestinationTakesFiles(QStringLiteral("C:\\Pics")));
    // Trying a folder must leave no trace, or each check would litter the user's folder.
    EXPECT_TRUE(namesIn(QStringLiteral("C:\\Pics")).isEmpty());
    // A drive root gets no second backslash.
    EXPECT_TRUE(DestinationTakesFiles(QStringLiteral("E:\\")));
    EXPECT_TRUE(namesIn(QStringLiteral("E:\\")).isEmpty());

    // The same root passed a moment ago, so the changed answer can only come from the read-only
    // state.
    host::files::injectFailure(QStringLiteral("E:\\"), InjectedFailure::ReadOnly);
    EXPECT_FALSE(DestinationTakesFiles(QStringLiteral("E:\\")));
    // The text gives the drive root for a folder below it: E:\DCIM is reported as E:\.
    EXPECT_EQ(ReadOnlyDestinationText(QStringLiteral("E:\\DCIM")),
              QStringLiteral("E:\\ can not be used as destination.<p>The drive or media is read "
                             "only.   "));
}

TEST_F(ToolDestinationTest, AFileNamedLikeTheProbeIsLeftAlone) {
    // Trying the folder must neither overwrite nor delete this file, so both its content and its
    // presence are checked afterwards.
    const QString own = writeFile(QStringLiteral("C:\\Pics\\_.orv"), "the user's own");
    EXPECT_TRUE(DestinationTakesFiles(QStringLiteral("C:\\Pics")));
    EXPECT_EQ(readFile(own), QByteArray("the user's own"));
    EXPECT_EQ(namesIn(QStringLiteral("C:\\Pics")), QStringList{"_.orv"});
}

TEST_F(ToolDestinationTest, AnArchiveRunNeverTakesAFolderThatHoldsAnEarlierArchive) {
    const QString dated = QStringLiteral("C:\\Orvane Archive\\07-04-2005");
    folder(dated);
    // A file of another kind does not make the folder an archive, so the run may use the folder as
    // it is.
    writeFile(dated + QStringLiteral("\\notes.txt"), "not an archive");
    EXPECT_EQ(ArchiveRunFolder(dated), dated);

    writeFile(dated + QStringLiteral("\\1_a.jpg"), "copy");
    EXPECT_EQ(ArchiveRunFolder(dated), dated + QStringLiteral(" (2)"));
    // ArchiveRunFolder only finds the name; it does not make the folder.
    EXPECT_FALSE(host::files::exists(dated + QStringLiteral(" (2)")));
    writeFile(dated + QStringLiteral(" (2)\\Log.txt"), "report");
    // With archives in the plain folder and in " (2)", the next free name is " (3)". The closing
    // backslash has to go before the suffix is added, or the result would be a folder called "
    // (3)" inside the dated one.
    EXPECT_EQ(ArchiveRunFolder(dated + QStringLiteral("\\")), dated + QStringLiteral(" (3)"));

    // On a drive root the run goes into a dated folder of its own.
    EXPECT_EQ(ArchiveRunFolder(QStringLiteral("E:\\")), QStringLiteral("E:\\"));
    writeFile(QStringLiteral("E:\\Log.txt"), "report");
    // A drive root cannot take a " (2)" behind its name, so an occupied root leads to a dated
    // folder below it.
    EXPECT_EQ(ArchiveRunFolder(QStringLiteral("E:\\")), QStringLiteral("E:\\07-04-2005"));
}

TEST_F(ToolDestinationTest, OnlyLogAndNumberedCopiesMakeAnArchive) {
    // A copy is known by digits followed by an underscore at the start, and the log by its name in
    // any letter case. _1.jpg has no digits before the underscore and 2005Trip.jpg has no
    // underscore after them.
    const struct {
        const char* name;
        bool archive;
    } cases[] = {{"Log.txt", true},
                 {"LOG.TXT", true},
                 {"12_IMG_0001.JPG", true},
                 {"_1.jpg", false},
                 {"2005Trip.jpg", false}};
    for (const auto& c : cases) {
        const QString folderPath = QStringLiteral("C:\\Case");
        folder(folderPath);
        const QString file = writeFile(folderPath + u'\\' + QString::fromLatin1(c.name), "x");
        EXPECT_EQ(HoldsArchive(folderPath), c.archive) << c.name;
        // Each case must find its own file alone in the folder. A Log.txt left over from the first
        // case would make every later one look like an archive, so a failed delete stops the test.
        ASSERT_TRUE(host::files::deleteFile(file).ok());
    }
}

} // namespace
