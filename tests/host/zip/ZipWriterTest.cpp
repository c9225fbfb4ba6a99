/*
 * These tests take ZipWriter through create, addFile and close on files of the test machine, then
 * judge the result from outside: by what the unzip program reports and extracts, and by what is
 * left in the folder. The order of calls matters, because the archive appears on disk at close and
 * not before, so errors in writing show there, while bad names and unreadable sources are refused
 * by addFile. The program unzip has to be on the search path for the first test to pass.
 */
#include "zip/ZipWriter.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

using host::zip::ZipWriter;

namespace {

class ZipWriterTest : public MachineTest {
protected:
    // What unzip says of an archive, or prints of one of its entries.
    static QByteArray unzip(const QStringList& arguments) {
        // If unzip cannot be started, the wait returns at once and the output is empty, so a
        // machine without it shows up as failed comparisons in the caller, not as an error here.
        QProcess process;
        process.start(QStringLiteral("unzip"), arguments);
        process.waitForFinished(60000);
        return process.readAllStandardOutput();
    }

    // Bytes that compress (a text) followed by bytes that do not.
    static QByteArray mixedBytes(int size) {
        // The line is 28 bytes long, so size / 56 copies fill about half. For 100000 that is 1785
        // copies or 49980 bytes, and the loop adds the other 50020 at random. The random half
        // differs from run to run, so a test must compare with the bytes it kept.
        QByteArray bytes = QByteArray("a line of text that repeats\n").repeated(size / 56);
        while (bytes.size() < size)
            bytes.append(char(QRandomGenerator::global()->generate()));
        return bytes;
    }
};

TEST_F(ZipWriterTest, OneDeflateEntryUnderItsNameThatExtractsAsItWas) {
    const QByteArray album = mixedBytes(3 << 20);
    const QString source = writeFile(QStringLiteral("C:\\Albums\\My Trip.exe"), album);
    const QString zipPath = QStringLiteral("C:\\Albums\\My Trip.zip");
    ZipWriter zip;
    ASSERT_TRUE(zip.create(zipPath).ok());
    // Nothing is written before the archive is closed.
    EXPECT_FALSE(host::files::exists(zipPath));
    ASSERT_TRUE(zip.addFile(source, QStringLiteral("My Trip.exe")).ok());
    ASSERT_TRUE(zip.close().ok());

    const QString archive = linuxPath(zipPath);
    // With -Z -v unzip prints its verbose listing. The runs of spaces in the texts expected below
    // are the columns of that listing and have to match exactly.
    const QString listing =
        QString::fromUtf8(unzip({QStringLiteral("-Z"), QStringLiteral("-v"), archive}));
    EXPECT_TRUE(listing.contains(QStringLiteral("central directory contains 1 entry.")))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("My Trip.exe")));
    EXPECT_TRUE(listing.contains(
        QStringLiteral("compression method:                             deflated")))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(
        QStringLiteral("file security status:                           not encrypted")));
    // With -p the entry's bare bytes go to standard output without any heading, so the whole album
    // can be compared.
    EXPECT_EQ(unzip({QStringLiteral("-p"), archive, QStringLiteral("My Trip.exe")}), album);
    // Only the archive is left beside the album, no temporary file.
    EXPECT_EQ(QDir(QFileInfo(archive).path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"My Trip.exe", "My Trip.zip"}));
}

TEST_F(ZipWriterTest, AFailedCloseLeavesWhatHeldTheNameAsItWas) {
    const QString source = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), mixedBytes(100000));
    const QString zipPath =
        writeFile(QStringLiteral("C:\\Albums\\Trip.zip"), QByteArray("the user's own zip"));
    {
        // A full disk shows only when the archive is written.
        ZipWriter zip;
        ASSERT_TRUE(zip.create(zipPath).ok());
        ASSERT_TRUE(zip.addFile(source, QStringLiteral("Trip.exe")).ok());
        // Injected after addFile, so that create and addFile succeed and close is what meets the
        // full disk. It is cleared again below, or the next block would fail for this reason
        // instead of its own.
        host::files::injectFailure(QStringLiteral("C:\\Albums"),
                                   host::files::InjectedFailure::Full);
        EXPECT_EQ(zip.close().code(), host::ERROR_DISK_FULL);
        host::files::clearInjectedFailures();
    }
    {
        // An album that went away before the archive was written.
        ZipWriter zip;
        ASSERT_TRUE(zip.create(zipPath).ok());
        ASSERT_TRUE(zip.addFile(source, QStringLiteral("Trip.exe")).ok());
        // addFile has already accepted the source, so this shows that close still depends on it
        // being there.
        ASSERT_TRUE(QFile::remove(linuxPath(source)));
        EXPECT_FALSE(zip.close().ok());
    }
    EXPECT_EQ(readFile(zipPath), QByteArray("the user's own zip"));
    EXPECT_EQ(QDir(QFileInfo(linuxPath(zipPath)).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Trip.zip"});
}

TEST_F(ZipWriterTest, RefusesEntryNamesWithPathPartsAndFilesItCannotRead) {
    const QString source = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), "album");
    ZipWriter zip;
    ASSERT_TRUE(zip.create(QStringLiteral("C:\\Albums\\Trip.zip")).ok());
    for (const char* name :
         {"", ".", "..", "../Trip.exe", "a/Trip.exe", "a\\Trip.exe", "/Trip.exe"})
        EXPECT_EQ(zip.addFile(source, QString::fromLatin1(name)).code(), host::ERROR_INVALID_NAME)
            << name;
    // The entry name is a good one here, so the error can only come from the missing source.
    EXPECT_EQ(
        zip.addFile(QStringLiteral("C:\\Albums\\missing.exe"), QStringLiteral("m.exe")).code(),
        host::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(zip.addFile(QStringLiteral("C:\\Albums"), QStringLiteral("Albums")).ok());
    // A folder of that name, or a missing folder, is no place for an archive.
    ZipWriter other;
    EXPECT_FALSE(other.create(QStringLiteral("C:\\Albums")).ok());
    EXPECT_FALSE(other.create(QStringLiteral("C:\\Nowhere\\Trip.zip")).ok());
}

} // namespace
