/*
 * Checks the streaming file classes by writing small and multi-megabyte files under Windows paths
 * and reading back what reached the disk. An InputFile is opened on a source, an OutputFile is
 * created on a target, and writeFrom moves a range from one to the other; the result is compared
 * only after close. The tests also cover what create does with a name already taken, and how two
 * files are compared by content.
 */
#include "files/StreamFiles.h"

#include "TestMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

namespace {

class StreamFilesTest : public MachineTest {};

// The i / 251 term keeps the pattern from repeating every 256 bytes. Blocks 1 MiB apart then
// differ: 7 * 1048576 is 0 modulo 256, but i / 251 has grown by 4177 or 4178, so a block copied
// twice or skipped shows up in the comparison.
QByteArray numbered(int length) {
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// A copy appends the source's bytes after what the output already holds,
// across the steps of its buffer, and ends early, without an error, where
// the source ends.
TEST_F(StreamFilesTest, WriteFromAppendsTheAskedPartAndStopsAtTheSourcesEnd) {
    // The 17 extra bytes leave a short last piece after the whole mebibytes.
    const QByteArray data = numbered(3 * 1024 * 1024 + 17);
    const QString here = writeFile(QStringLiteral("C:\\Src\\here.bin"), data);
    const qint64 size = data.size();
    struct Case {
        qint64 offset, length, copied;
    };
    const Case cases[] = {
        {0, size, size},                                   // all of it
        {5, 1000, 1000},                                   // a part inside
        {size - 10, 100, 10},                              // runs past the end: what there is
        {size, 10, 0},                                     // from the end: nothing
        {1024 * 1024 - 3, size, size - (1024 * 1024 - 3)}, // across buffer sizes
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        host::files::InputFile input;
        ASSERT_TRUE(input.open(here).ok());
        host::files::OutputFile output;
        const QString target = QStringLiteral("C:\\Out\\copy.bin");
        writeFile(target, "");
        ASSERT_TRUE(output.create(target).ok());
        ASSERT_TRUE(output.write("head", 4).ok());
        // Starts at -1 so that a reported 0 can be told from a count that was never set.
        qint64 copied = -1;
        EXPECT_TRUE(output.writeFrom(input, c.offset, c.length, &copied).ok());
        EXPECT_EQ(copied, c.copied);
        // The position counts the head too: the case that asks for 100 bytes and finds 10 ends at
        // 14.
        EXPECT_EQ(output.position(), 4 + c.copied);
        // Written after the copy to show that the output goes on right where the copied bytes end,
        // even when there were none.
        ASSERT_TRUE(output.write("tail", 4).ok());
        ASSERT_TRUE(output.close().ok());
        EXPECT_EQ(readFile(target),
                  QByteArray("head") + data.mid(c.offset, c.copied) + QByteArray("tail"));
    }
}

// One obstacle is removed at a time: both files closed, then only the output closed, then both
// open with a bad offset or a bad length. Each refusal therefore has its own cause.
TEST_F(StreamFilesTest, WriteFromRefusesClosedFilesAndNegativeRanges) {
    const QString source = writeFile(QStringLiteral("C:\\Src\\a.bin"), "abc");
    host::files::InputFile input;
    host::files::OutputFile output;
    qint64 copied = -1;
    EXPECT_FALSE(output.writeFrom(input, 0, 3, &copied).ok());
    EXPECT_EQ(copied, 0);
    ASSERT_TRUE(input.open(source).ok());
    EXPECT_FALSE(output.writeFrom(input, 0, 3, &copied).ok());
    writeFile(QStringLiteral("C:\\Out\\b.bin"), "");
    ASSERT_TRUE(output.create(QStringLiteral("C:\\Out\\b.bin")).ok());
    EXPECT_FALSE(output.writeFrom(input, -1, 3, &copied).ok());
    EXPECT_FALSE(output.writeFrom(input, 0, -1, &copied).ok());
    EXPECT_EQ(output.position(), 0);
}

// The album is written to a file beside its place, which is created anew:
// whatever holds the name is taken away first, never truncated or written
// through, so a link planted there cannot point the write elsewhere.
TEST_F(StreamFilesTest, CreateNeverWritesThroughWhatHoldsTheName) {
    const QString outside = writeFile(QStringLiteral("C:\\Mine\\letter.txt"), "the user's");
    const QString partial = QStringLiteral("C:\\Albums\\Trip.exe.partial");
    const QString linux = linuxPath(partial);
    const struct {
        const char* what;
        // Runs once the name has been cleared. A failed ASSERT in it leaves the lambda only, not
        // the test.
        std::function<void()> make;
        bool refused;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a link to a file of the user's",
         [&] {
             ASSERT_EQ(::symlink(QFile::encodeName(linuxPath(outside)).constData(),
                                 QFile::encodeName(linux).constData()),
                       0);
         },
         false},
        {"a hard link to it",
         [&] {
             // Both names share one file here, so truncating in place would empty the letter; only
             // the read of it at the end of the loop can tell.
             ASSERT_EQ(::link(QFile::encodeName(linuxPath(outside)).constData(),
                              QFile::encodeName(linux).constData()),
                       0);
         },
         false},
        {"a leftover of a crash", [&] { writeFile(partial, "half an album"); }, false},
        {"a dangling link",
         [&] { ASSERT_EQ(::symlink("/nowhere/x", QFile::encodeName(linux).constData()), 0); },
         false},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(linux)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(linuxPath(QStringLiteral("C:\\Albums")));
        // Clears what the case before left: remove takes a file or a link itself, not its target,
        // and removeRecursively takes a folder.
        QFile::remove(linux);
        QDir(linux).removeRecursively();
        c.make();
        host::files::OutputFile output;
        const host::Status created = output.create(partial);
        EXPECT_EQ(!created.ok(), c.refused);
        if (created.ok()) {
            ASSERT_TRUE(output.write("album", 5).ok());
            ASSERT_TRUE(output.close().ok());
            EXPECT_EQ(readFile(partial), QByteArray("album"));
            // Reading "album" back would also succeed through a link, so the name itself is
            // checked.
            EXPECT_FALSE(QFileInfo(linux).isSymLink());
        }
        EXPECT_EQ(readFile(outside), QByteArray("the user's"));
    }
}

} // namespace

TEST_F(StreamFilesTest, SameContentsMeansEveryByteAndTheLength) {
    QByteArray bytes(3 << 20, 'a');
    writeFile(QStringLiteral("C:\\a.jpg"), bytes);
    writeFile(QStringLiteral("C:\\b.jpg"), bytes);
    EXPECT_TRUE(
        host::files::haveSameContents(QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\b.jpg")));
    // Only the last of 3145728 bytes differs, so a comparison that stops early would miss it.
    bytes[bytes.size() - 1] = 'b';
    writeFile(QStringLiteral("C:\\b.jpg"), bytes);
    EXPECT_FALSE(
        host::files::haveSameContents(QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\b.jpg")));
    // These ten bytes match the start of the other file, which leaves the length as the only
    // difference.
    writeFile(QStringLiteral("C:\\b.jpg"), bytes.left(10));
    EXPECT_FALSE(
        host::files::haveSameContents(QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\b.jpg")));
    // A file that isn't there counts as different.
    EXPECT_FALSE(
        host::files::haveSameContents(QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\gone.jpg")));
}
