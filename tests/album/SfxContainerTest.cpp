#include "CSfxWriter.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "files/StreamFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray player =
    "#!/bin/sh\n# stands in for the album player in container tests\nexit 0\n";

QByteArray number(std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

struct Record {
    std::uint32_t offset;
    std::uint32_t size;
    QByteArray name;
    std::int64_t nameLength = -1; // -1: the name's own length
};

// A container put together byte by byte, so that each field can be wrong.
QByteArray container(const QByteArray& data, const std::vector<Record>& records,
                     std::int64_t count = -1) {
    QByteArray bytes = player + data;
    for (const Record& r : records)
        bytes += number(r.offset) + number(r.size) + r.name +
                 number(std::uint32_t(r.nameLength < 0 ? r.name.size() : r.nameLength));
    bytes += number(std::uint32_t(count < 0 ? qint64(records.size()) : count));
    return bytes + "!ZELT_SFX!";
}

std::uint32_t dataAt(qint64 i) {
    return std::uint32_t(player.size() + i);
}

// Names, sizes and contents of everything below a Linux folder.
QStringList snapshot(const QString& linuxFolder) {
    QStringList all;
    QDirIterator it(linuxFolder,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        all << path + u'=' + QString::fromLatin1(content.toHex());
    }
    all.sort();
    return all;
}

class SfxContainerTest : public MachineTest {
protected:
    const QString folder = QStringLiteral("C:\\Work\\album");
    const QString albumPath = QStringLiteral("C:\\Work\\test.exe");

    void SetUp() override {
        MachineTest::SetUp();
        writeFile(QStringLiteral("C:\\Work\\keep.txt"), "outside");
        host::files::createFolder(folder).ignore(host::Because::AlreadyThere);
    }
};

} // namespace

// Each container is refused before anything is written: the folder stays
// empty and its parent as it was.
TEST_F(SfxContainerTest, CraftedContainersAreRefusedWithoutWriting) {
    const QByteArray five = "12345";
    const std::uint32_t index = dataAt(five.size()); // where the index begins
    QByteArray good = container(five, {{dataAt(0), 5, "a.jpg"}});
    std::vector<Record> many;
    for (int i = 0; i < 256; ++i)
        many.push_back({dataAt(0), 1, QByteArray("f") + QByteArray::number(i)});
    QByteArray manyOverTiny = container("x", many).right(300);

    struct Case {
        const char* fault;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"bare player", player, CSfxWriter::BadIndex},
        {"13 bytes", QByteArray("1234ZELT_SFX!").left(13), CSfxWriter::BadIndex},
        {"13 bytes ending in the marker", QByteArray("123!ZELT_SFX!"), CSfxWriter::BadIndex},
        {"count 0", container(five, {}, 0), CSfxWriter::NoFiles},
        {"count 257", container(five, {{dataAt(0), 5, "a.jpg"}}, 257), CSfxWriter::BadIndex},
        {"count above the records", container(five, {{dataAt(0), 5, "a.jpg"}}, 2),
         CSfxWriter::BadIndex},
        {"name length 0", container(five, {{dataAt(0), 5, "", 0}}), CSfxWriter::BadIndex},
        {"name length 1000", container(five, {{dataAt(0), 5, QByteArray(1000, 'n')}}),
         CSfxWriter::BadIndex},
        {"name ..", container(five, {{dataAt(0), 5, ".."}}), CSfxWriter::BadIndex},
        {"name .", container(five, {{dataAt(0), 5, "."}}), CSfxWriter::BadIndex},
        {"name a/b", container(five, {{dataAt(0), 5, "a/b"}}), CSfxWriter::BadIndex},
        {"name a\\b", container(five, {{dataAt(0), 5, "a\\b"}}), CSfxWriter::BadIndex},
        {"name c:x", container(five, {{dataAt(0), 5, "c:x"}}), CSfxWriter::BadIndex},
        {"name a NUL b", container(five, {{dataAt(0), 5, QByteArray("a\0b", 3)}}),
         CSfxWriter::BadIndex},
        {"name with a line break", container(five, {{dataAt(0), 5, "a\nb"}}), CSfxWriter::BadIndex},
        {"name not UTF-8", container(five, {{dataAt(0), 5, "a\xff.jpg"}}), CSfxWriter::BadIndex},
        {"offset + size = index + 1", container(five, {{dataAt(1), 5, "a.jpg"}}),
         CSfxWriter::BadIndex},
        {"offset in the index", container(five, {{index, 1, "a.jpg"}}), CSfxWriter::BadIndex},
        {"32-bit wrap", container(five, {{0xFFFFFFFFu, 2, "a.jpg"}}), CSfxWriter::BadIndex},
        {"size wraps", container(five, {{dataAt(2), 0xFFFFFFFFu, "a.jpg"}}), CSfxWriter::BadIndex},
        {"overlapping entries", container(five, {{dataAt(0), 3, "a.jpg"}, {dataAt(2), 3, "b.jpg"}}),
         CSfxWriter::BadIndex},
        {"256 entries over a tiny file", manyOverTiny, CSfxWriter::BadIndex},
        {"truncated good album", good.left(good.size() - 1), CSfxWriter::BadIndex},
        {"good album cut inside its data", good.left(player.size() + 3), CSfxWriter::BadIndex},
    };
    const QString parent = linuxPath(QStringLiteral("C:\\Work"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        writeFile(albumPath, c.bytes);
        const QStringList before = snapshot(parent);
        CSfxWriter reader;
        EXPECT_EQ(reader.ExtractFrom(albumPath, folder), c.result);
        EXPECT_EQ(reader.count(), 0);
        EXPECT_EQ(snapshot(parent), before);
        EXPECT_TRUE(QDir(linuxPath(folder)).isEmpty());
    }
}

TEST_F(SfxContainerTest, EntriesUpToTheIndexAreRead) {
    const QByteArray data = "12345";
    // The last entry ends exactly where the index begins; an empty entry may
    // sit anywhere before it.
    writeFile(albumPath, container(data, {{dataAt(0), 2, "a.jpg"},
                                          {dataAt(2), 3, "b.jpg"},
                                          {dataAt(5), 0, "empty.txt"}}));
    CSfxWriter reader;
    ASSERT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::Done);
    EXPECT_EQ(readFile(folder + "\\a.jpg"), QByteArray("12"));
    EXPECT_EQ(readFile(folder + "\\b.jpg"), QByteArray("345"));
    EXPECT_TRUE(QFileInfo::exists(linuxPath(folder + "\\empty.txt")));
    EXPECT_EQ(readFile(folder + "\\empty.txt"), QByteArray());
}

TEST_F(SfxContainerTest, WrittenAlbumHasItsLayoutAndReadsBack) {
    const QString ini = writeFile(QStringLiteral("C:\\Src\\album.ini"), "Settings:a.paf");
    const QString empty = writeFile(QStringLiteral("C:\\Src\\empty.jpg"), "");
    CSfxWriter writer;
    ASSERT_TRUE(writer.AddFile(ini));
    EXPECT_EQ(writer.entry(0).GetName(), QStringLiteral("album.ini"));
    EXPECT_EQ(writer.entry(0).GetSourcePath(), ini);
    ASSERT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::Done);
    const QByteArray one = readFile(albumPath);
    EXPECT_EQ(one.size(), player.size() + 14 + 12 + 9 + 4 + 10);
    EXPECT_EQ(one, container("Settings:a.paf", {{dataAt(0), 14, "album.ini"}}));

    ASSERT_TRUE(writer.AddFile(empty));
    ASSERT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::Done);
    CSfxWriter reader;
    ASSERT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::Done);
    ASSERT_EQ(reader.count(), 2);
    EXPECT_EQ(reader.entry(1).GetName(), QStringLiteral("empty.jpg"));
    EXPECT_EQ(reader.entry(1).size, 0u);
    EXPECT_EQ(readFile(folder + "\\album.ini"), QByteArray("Settings:a.paf"));
    EXPECT_TRUE(QFileInfo::exists(linuxPath(folder + "\\empty.jpg")));
    // Extracting again over the files already there gives the same files.
    EXPECT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::Done);
    EXPECT_EQ(readFile(folder + "\\album.ini"), QByteArray("Settings:a.paf"));
}

TEST_F(SfxContainerTest, EarlierEntryOfOneNameWins) {
    writeFile(albumPath,
              container("firstsecond", {{dataAt(0), 5, "a.jpg"}, {dataAt(5), 6, "a.jpg"}}));
    CSfxWriter reader;
    ASSERT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::Done);
    EXPECT_EQ(readFile(folder + "\\a.jpg"), QByteArray("first"));
}

// A link planted in the folder under an entry's name is replaced, never
// written through.
TEST_F(SfxContainerTest, ExtractionNeverFollowsALink) {
    const QString outside = linuxPath(QStringLiteral("C:\\Work\\keep.txt"));
    ASSERT_TRUE(QFile::link(outside, linuxPath(folder) + QStringLiteral("/a.jpg")));
    writeFile(albumPath, container("12345", {{dataAt(0), 5, "a.jpg"}}));
    CSfxWriter reader;
    ASSERT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::Done);
    EXPECT_EQ(readFile(QStringLiteral("C:\\Work\\keep.txt")), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo(linuxPath(folder + "\\a.jpg")).isSymLink());
    EXPECT_EQ(readFile(folder + "\\a.jpg"), QByteArray("12345"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(linuxPath(folder + "\\a.jpg")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SfxContainerTest, ReaderFailures) {
    CSfxWriter reader;
    EXPECT_EQ(reader.ExtractFrom(QStringLiteral("C:\\Work\\none.exe"), folder),
              CSfxWriter::CannotOpenContainer);
    EXPECT_EQ(reader.ExtractFrom(QStringLiteral("C:\\Work"), folder),
              CSfxWriter::CannotOpenContainer);
    // An entry that cannot be created fails the extraction, the others are
    // still written.
    writeFile(albumPath, container("12345", {{dataAt(0), 2, "a.jpg"}, {dataAt(2), 3, "b<.jpg"}}));
    EXPECT_EQ(reader.ExtractFrom(albumPath, folder), CSfxWriter::CannotWrite);
    EXPECT_EQ(readFile(folder + "\\a.jpg"), QByteArray("12"));
    EXPECT_EQ(reader.ExtractFrom(albumPath, QStringLiteral("C:\\Work\\missing")),
              CSfxWriter::CannotWrite);
}

TEST_F(SfxContainerTest, WriterRefusals) {
    const QString a = writeFile(QStringLiteral("C:\\Src\\a.jpg"), "a");
    CSfxWriter writer;
    EXPECT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::NoFiles);

    struct Case {
        const char* path;
        bool added;
    } cases[] = {
        {"C:\\Src\\a.jpg", true},
        {"C:\\Src", false}, // a folder
        {"C:\\Src\\missing.jpg", false},
        {"C:\\Src\\pipe", false}, // no regular file
    };
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(linuxPath(QStringLiteral("C:\\Src")) + "/pipe").constData(),
                 0600),
        0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CSfxWriter w;
        EXPECT_EQ(w.AddFile(QString::fromLatin1(c.path)), c.added);
        EXPECT_EQ(w.count(), c.added ? 1 : 0);
    }

    for (int i = 0; i < CSfxWriter::maxEntries; ++i)
        ASSERT_TRUE(writer.AddFile(a));
    EXPECT_FALSE(writer.AddFile(a));
    EXPECT_EQ(writer.count(), CSfxWriter::maxEntries);
    EXPECT_EQ(writer.Create(99, albumPath), CSfxWriter::NoPlayerResource);
    EXPECT_EQ(writer.Create(CSfxWriter::playerResourceId, QStringLiteral("C:\\Nowhere\\x.exe")),
              CSfxWriter::CannotWrite);
    host::files::injectFailure(QStringLiteral("C:\\Work"), host::files::InjectedFailure::ReadOnly);
    EXPECT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::CannotWrite);
    host::files::clearInjectedFailures();

    writer.Reset();
    ASSERT_TRUE(writer.AddFile(a));
    EXPECT_TRUE(host::files::deleteFile(a).ok());
    EXPECT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::CannotOpenSource);
}

// Offsets are 32 bits: a file of 4 GiB is refused, and one that would end
// past 4 GiB behind the player fails before a byte of it is copied. The
// files are sparse, so the test costs no disk.
TEST_F(SfxContainerTest, AlbumsStayBelowFourGigabytes) {
    const QString big = writeFile(QStringLiteral("C:\\Src\\big.bmp"), "");
    const QString huge = writeFile(QStringLiteral("C:\\Src\\huge.bmp"), "");
    ASSERT_EQ(::truncate(QFile::encodeName(linuxPath(big)).constData(), off_t(UINT32_MAX)), 0);
    ASSERT_EQ(::truncate(QFile::encodeName(linuxPath(huge)).constData(), off_t(UINT32_MAX) + 1), 0);
    CSfxWriter writer;
    EXPECT_FALSE(writer.AddFile(huge));
    ASSERT_TRUE(writer.AddFile(big));
    EXPECT_EQ(writer.entry(0).size, UINT32_MAX);
    EXPECT_EQ(writer.Create(CSfxWriter::playerResourceId, albumPath), CSfxWriter::CannotWrite);
    EXPECT_EQ(readFile(albumPath), player);
}

TEST_F(SfxContainerTest, EntryNamesFollowTheReadersRules) {
    struct Case {
        QByteArray name;
        bool allowed;
    } cases[] = {
        {"album.ini", true},
        {"Strand 2005 \xc3\xa4.jpg", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", true},
        {"a/b", false},
        {"a\\b", false},
        {"c:x", false},
        {QByteArray("a\0b", 3), false},
        {"a\tb", false},
        {"a\x7f", false},
        {QByteArray(999, 'n'), true},
        {QByteArray(1000, 'n'), false},
        {"\xc3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(isAllowedEntryName(c.name), c.allowed);
    }
}

TEST_F(SfxContainerTest, PrivateFoldersAreFreshAndClosed) {
    const QString first =
        host::files::createPrivateFolder(QStringLiteral("C:\\Work\\"), "album").value_or({});
    const QString second =
        host::files::createPrivateFolder(QStringLiteral("C:\\Work"), "album").value_or({});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(QStringLiteral("C:\\Work\\album")));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(linuxPath(first)).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
