/*
 * Drives an archive run without its window. Each test lays out pictures, builds a filter over the
 * stored settings and gives it to a SmartArchive together with a type list and the destination,
 * then calls ArchiveFolder once for each folder. Results, copy numbers and the full-disk state
 * build up over all calls on the same object, so the order of the calls decides the numbers. The
 * outcome is checked in the results, in the destination folder and in the report text.
 */
#include "SmartArchive.h"

#include "CAppFolders.h"
#include "CPictureFilter.h"
#include "StoredSettingsFake.h"
#include "TransferMachine.h"

#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>

using host::files::InjectedFailure;

namespace {

class SmartArchiveTest : public TransferMachine {
protected:
    void SetUp() override {
        TransferMachine::SetUp();
        // The destination exists before any run starts; making it is not part of what these tests
        // ask of SmartArchive.
        folder(kArchive);
    }
    // Sets both the access and the modified time to noon local time, well away from midnight, so
    // that the date stays the one asked for. The ASSERT leaves only this helper when it fails; the
    // calling test goes on.
    void setModified(const QString& path, QDate day) {
        const qint64 seconds = QDateTime(day, QTime(12, 0)).toSecsSinceEpoch();
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(linuxPath(path)).constData(), times, 0),
                  0);
    }
    // Shortens each result to its path with S for copied or F for failed, in the order of the run,
    // so a whole run compares as one list.
    static QStringList outcomes(const SmartArchive& run) {
        QStringList rows;
        for (const SmartArchive::Result& result : run.results())
            rows << result.path + (result.copied ? QStringLiteral(" S") : QStringLiteral(" F"));
        return rows;
    }

    static inline const QString kArchive = QStringLiteral("C:\\Orvane Archive\\07-04-2005");
    StoredSettingsFake settings;
};

TEST_F(SmartArchiveTest, NumbersRunOverTheWholeRunAcrossFolders) {
    pictures(QStringLiteral("C:\\Photos"), {"a.jpg", "b.gif", "notes.txt"});
    // Lies one level down and is missing from the expected results: ArchiveFolder takes the
    // pictures of the folder itself and does not descend.
    pictures(QStringLiteral("C:\\Photos\\Inside"), {"deep.jpg"});
    pictures(QStringLiteral("C:\\Trip"), {"a.jpg"});
    const CPictureFilter filter(settings);
    SmartArchive run(filter, QStringLiteral("jpg,gif,bmp,png"), kArchive);
    // A folder that cannot be listed (D:\ is no drive here) gives nothing.
    for (const QString& folder :
         {QStringLiteral("C:\\Photos"), QStringLiteral("D:\\Trip"), QStringLiteral("C:\\Trip")})
        run.ArchiveFolder(folder);
    EXPECT_EQ(outcomes(run),
              QStringList({"C:\\Photos\\a.jpg S", "C:\\Photos\\b.gif S", "C:\\Trip\\a.jpg S"}));
    EXPECT_EQ(namesIn(kArchive), QStringList({"1_a.jpg", "2_b.gif", "3_a.jpg"}));
    // The content names the source, which proves that 3_a.jpg comes from C:\Trip and is not a
    // second copy of the a.jpg in C:\Photos.
    EXPECT_EQ(readFile(kArchive + QStringLiteral("\\3_a.jpg")),
              QByteArray("picture C:\\Trip\\a.jpg"));
    EXPECT_EQ(SmartArchive::LogText(run.results()),
              QStringLiteral("C:\\Photos\\a.jpg - Success\nC:\\Photos\\b.gif - Success\n"
                             "C:\\Trip\\a.jpg - Success\n"));
}

TEST_F(SmartArchiveTest, TheFilterChainDecidesWhatIsArchived) {
    pictures(QStringLiteral("C:\\Photos"), {"old.jpg", "new.jpg", "pic.png"});
    setModified(QStringLiteral("C:\\Photos\\old.jpg"), QDate(1999, 5, 1));
    setModified(QStringLiteral("C:\\Photos\\new.jpg"), QDate(2005, 5, 1));
    // Written before the filter is built, with a range from 1 January to 31 December 2005. old.jpg
    // from 1999 falls outside it, and pic.png is in the folder to be turned away by the type list.
    writeFile(CAppFolders().GetWorkFolder() + QStringLiteral("search.ini"),
              "Date:Yes\r\nFromMonth:1\r\nFromDate:1\r\nFromYear:2005\r\nToMonth:12\r\n"
              "ToDate:31\r\nToYear:2005\r\n");
    const CPictureFilter filter(settings);
    SmartArchive run(filter, QStringLiteral("jpg"), kArchive);
    run.ArchiveFolder(QStringLiteral("C:\\Photos"));
    EXPECT_EQ(outcomes(run), QStringList{"C:\\Photos\\new.jpg S"});
    EXPECT_EQ(namesIn(kArchive), QStringList{"1_new.jpg"});
}

// Its own copies would be archived again, and again in every later run.
TEST_F(SmartArchiveTest, TheRunNeverReadsItsOwnDestination) {
    pictures(kArchive, {"1_a.jpg"});
    pictures(QStringLiteral("C:\\Photos"), {"b.jpg"});
    const CPictureFilter filter(settings);
    SmartArchive run(filter, QString(), kArchive);
    run.ArchiveFolder(kArchive);
    // The same folder in other letter case and with a closing backslash must still be known as the
    // destination; comparing the plain strings would miss it.
    run.ArchiveFolder(QStringLiteral("C:\\ORVANE ARCHIVE\\07-04-2005\\"));
    run.ArchiveFolder(QStringLiteral("C:\\Photos"));
    EXPECT_EQ(outcomes(run), QStringList{"C:\\Photos\\b.jpg S"});
}

TEST_F(SmartArchiveTest, AFailedCopyUsesUpItsNumberAndAFullDiskCopiesNothingMore) {
    pictures(QStringLiteral("C:\\Photos"), {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    pictures(QStringLiteral("C:\\More"), {"e.jpg"});
    // This failure is on the source, so it concerns a.jpg alone and the run goes on. Number 1 is
    // spent all the same, and b.jpg becomes 2_b.jpg.
    host::files::injectFailure(QStringLiteral("C:\\Photos\\a.jpg"), InjectedFailure::InUse);
    // c.jpg is the third picture, so the name to fail is 3_c.jpg. If failed copies gave their
    // number back, this name would never be written and the disk would not fill up.
    host::files::injectFailure(kArchive + QStringLiteral("\\3_c.jpg"), InjectedFailure::Full);
    const CPictureFilter filter(settings);
    SmartArchive run(filter, QString(), kArchive);
    run.ArchiveFolder(QStringLiteral("C:\\Photos"));
    run.ArchiveFolder(QStringLiteral("C:\\More"));
    EXPECT_EQ(outcomes(run),
              QStringList({"C:\\Photos\\a.jpg F", "C:\\Photos\\b.jpg S", "C:\\Photos\\c.jpg F",
                           "C:\\Photos\\d.jpg F", "C:\\More\\e.jpg F"}));
    EXPECT_EQ(namesIn(kArchive), QStringList{"2_b.jpg"});
    // An ASSERT, because full() is dereferenced in the next lines and has a value only after a
    // full disk.
    ASSERT_TRUE(run.full());
    // Counts c.jpg, d.jpg and e.jpg. a.jpg failed earlier for another reason and is not among
    // them.
    EXPECT_EQ(run.full()->notCopied, 3);
    EXPECT_EQ(run.full()->firstNotCopied, QStringLiteral("C:\\Photos\\c.jpg"));
}

// Names that show alike name three pictures: three numbered copies, each of
// its own picture.
TEST_F(SmartArchiveTest, PicturesWhoseNamesShowAlikeAreEachArchivedAsThemselves) {
    const QStringList alike = picturesNamedAlike(QStringLiteral("C:\\Photos"));
    const CPictureFilter filter(settings);
    SmartArchive run(filter, QStringLiteral("jpg"), kArchive);
    run.ArchiveFolder(QStringLiteral("C:\\Photos"));
    // Sets, so that the test does not depend on the order in which the folder lists names that
    // look the same.
    QSet<QString> archived;
    QSet<QByteArray> copied, pictures;
    for (int i = 0; i < int(run.results().size()); ++i) {
        const SmartArchive::Result& result = run.results()[size_t(i)];
        EXPECT_TRUE(result.copied);
        archived.insert(result.path);
        // Every picture of this folder is archived, so the result at index i has the number i + 1:
        // the first one is looked up as 1_ and its name.
        const QString copy =
            kArchive + QStringLiteral("\\%1_").arg(i + 1) + GetFileNamePart(result.path);
        EXPECT_EQ(bytesOf(copy), bytesOf(result.path));
        copied.insert(bytesOf(copy));
        // Here i merely walks the list of originals; alike[i] need not be the picture of
        // results()[i]. The two sets are compared as wholes after the loop.
        pictures.insert(bytesOf(alike[i]));
    }
    EXPECT_EQ(archived, QSet<QString>(alike.begin(), alike.end()));
    EXPECT_EQ(copied, pictures);
    // Three different contents rule out that one picture was copied three times under different
    // numbers.
    EXPECT_EQ(copied.size(), 3);
}

// Log.txt is for people: a picture is named there as the window's list
// shows it, with its real characters.
TEST_F(SmartArchiveTest, TheReportNamesPicturesAsTheUserKnowsThem) {
    // Characters that Windows forbids in file names are stored as U+F000 plus their code: U+F03A
    // is shown as a colon (3A), U+F07C as a bar (7C). U+F0FF has no such character to show and
    // becomes the replacement sign U+FFFD. The last case has the character in the folder name, so
    // the whole path is translated.
    const struct {
        QString path;
        QString line;
    } cases[] = {
        {QStringLiteral("C:\\Photos\\plain.jpg"),
         QStringLiteral("C:\\Photos\\plain.jpg - Success\n")},
        {QStringLiteral("C:\\Photos\\10\uF03A30 \uF03Cam\uF03E.jpg"),
         QStringLiteral("C:\\Photos\\10:30 <am>.jpg - Success\n")},
        {QStringLiteral("C:\\Photos\\\uF0FF.jpg"),
         QStringLiteral("C:\\Photos\\\uFFFD.jpg - Success\n")},
        {QStringLiteral("C:\\Trip \uF07C 2005\\a.jpg"),
         QStringLiteral("C:\\Trip | 2005\\a.jpg - Success\n")},
    };
    // LogText works on results alone, so each case passes a made-up one and needs no file on disk.
    for (const auto& c : cases)
        EXPECT_EQ(SmartArchive::LogText({{c.path, true}}), c.line);
}

} // namespace
