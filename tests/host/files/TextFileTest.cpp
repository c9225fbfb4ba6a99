#include "files/TextFile.h"

#include "TestMachine.h"
#include "files/Files.h"

namespace files = host::files;

class TextFileTest : public MachineTest {};

TEST_F(TextFileTest, WritesCrLfAndReadsItBack) {
    ASSERT_TRUE(
        files::writeTextFile(QStringLiteral("C:\\t.ini"), QStringLiteral("A:1\nB:2\n")).ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\t.ini")), QByteArray("A:1\r\nB:2\r\n"));
    auto lines = files::readTextLines(QStringLiteral("C:\\t.ini"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"A:1", "B:2"}));
}

TEST_F(TextFileTest, LinesAreReadWholeWhateverTheirLength) {
    // 330 bytes was the old line buffer; a CJK character is three bytes, so
    // a cut there would also split a character.
    const QString cjk = QString(400, QChar(0x6d77));
    const struct {
        QByteArray file;
        QStringList lines;
    } cases[] = {
        {"Key:" + QByteArray(400, 'x') + "\r\nEnd:1\r\n",
         {"Key:" + QString(400, u'x'), QStringLiteral("End:1")}},
        {"P:" + cjk.toUtf8() + "\r\n", {"P:" + cjk}},
        {QByteArray(100000, 'y'), {QString(100000, u'y')}}, // no line feed at the end
        {"", {}},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("C:\\long.ini"), c.file);
        auto lines = files::readTextLines(QStringLiteral("C:\\long.ini"));
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines) << c.file.left(20).toStdString();
    }
}

TEST_F(TextFileTest, KeyedLinesArePrefixesAndTheLastOneWins) {
    writeFile(QStringLiteral("C:\\k.ini"), "Color:red\nCOLOR:blue\nColor:green \nOther\nView:\n");
    QString color, view = QStringLiteral("unset");
    ASSERT_TRUE(files::readKeyedLines(
        QStringLiteral("C:\\k.ini"), {"Color:", "View:"},
        [&](int key, const QString& value) { (key == 0 ? color : view) = value; }));
    EXPECT_EQ(color, QStringLiteral("green "));
    EXPECT_EQ(view, QString());
    EXPECT_FALSE(
        files::readKeyedLines(QStringLiteral("C:\\none.ini"), {"A:"}, [](int, const QString&) {}));
}

TEST_F(TextFileTest, AKeyedReadSaysWhetherItTookEveryLine) {
    struct Case {
        const char* what;
        QByteArray file;
        bool passedOver;
    };
    const Case cases[] = {
        {"keys only", "Color:red\r\nView:x\r\n", false},
        {"empty lines", "\r\nColor:red\n\n", false},
        {"a line of no key", "Color:red\r\nSize:3\r\n", true},
        {"a key in another case", "COLOR:red\r\n", true},
        {"a byte that is not UTF-8", "Color:r\xe9\r\n", true},
        {"a line of zeros", QByteArray("Color:red\r\n") + QByteArray(16, '\0'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("C:\\k.ini"), c.file);
        const files::KeyedFileRead read = files::readKeyedFile(
            QStringLiteral("C:\\k.ini"), {"Color:", "View:"}, [](int, const QString&) {});
        EXPECT_TRUE(read.status.ok());
        EXPECT_EQ(read.passedOver, c.passedOver);
    }
    const files::KeyedFileRead missing =
        files::readKeyedFile(QStringLiteral("C:\\none.ini"), {"A:"}, [](int, const QString&) {});
    EXPECT_EQ(missing.status.code(), host::ERROR_FILE_NOT_FOUND);
}

TEST_F(TextFileTest, AFailedWriteKeepsTheOldFile) {
    writeFile(QStringLiteral("C:\\w\\s.ini"), "old\r\n");
    files::injectFailure(QStringLiteral("C:\\w\\s.ini"), files::InjectedFailure::Full);
    files::TextFileWriter writer(QStringLiteral("C:\\w\\s.ini"));
    writer.write(QStringLiteral("new\n"));
    EXPECT_EQ(writer.close().code(), host::ERROR_DISK_FULL);
    files::clearInjectedFailures();
    EXPECT_EQ(readFile(QStringLiteral("C:\\w\\s.ini")), QByteArray("old\r\n"));
    files::TextFileWriter missing(QStringLiteral("C:\\nofolder\\s.ini"));
    EXPECT_FALSE(missing.isOpen());
}

// The step a writer takes between the two halves of a replacement (keeping
// the old file aside): it runs only with the new file whole, and its failure
// leaves the old file under its name with nothing beside it.
// An old file to keep goes aside only once the new one is whole: a write
// that fails leaves it under its name with nothing beside it.
TEST_F(TextFileTest, AnOldFileToKeepGoesAsideOnlyOnceTheNewOneIsWhole) {
    const QString path = QStringLiteral("C:\\w\\s.ini");
    const auto entries = [] {
        QStringList names;
        for (const files::FolderEntry& entry : files::listFolder(QStringLiteral("C:\\w")).entries)
            names << entry.name;
        names.sort();
        return names;
    };
    struct Case {
        const char* what;
        files::InjectedFailure fault;
        host::WinError closed;
    } cases[] = {
        {"a full disk", files::InjectedFailure::Full, host::ERROR_DISK_FULL},
        {"a file another program holds open", files::InjectedFailure::HeldOpen,
         host::ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, "old\r\n");
        files::TextFileWriter writer(path);
        writer.write(QStringLiteral("new\n"));
        // The fault comes once the file was opened, as the new one is written.
        files::injectFailure(path, c.fault);
        EXPECT_EQ(writer.close(files::OldFile::KeptAside).code(), c.closed);
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(path), QByteArray("old\r\n"));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("s.ini")});
    }
    files::TextFileWriter writer(path);
    writer.write(QStringLiteral("new\n"));
    ASSERT_TRUE(writer.close(files::OldFile::KeptAside).ok());
    EXPECT_EQ(readFile(path), QByteArray("new\r\n"));
    EXPECT_EQ(readFile(path + QStringLiteral(".unread")), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("s.ini"), QStringLiteral("s.ini.unread")}));
}

// Every way of ending a line an editor or a program writes: LF, CR LF, a lone
// CR, and CR CR LF, which writing CR LF in text mode gives. CR CR LF in a
// settings file once left a CR in every value, which then could not be saved.
TEST_F(TextFileTest, EveryLineEndEndsALine) {
    const QByteArray atBoundary(64 * 1024 - 1, 'x'); // its CR is the last byte of a piece
    const struct {
        QByteArray file;
        QStringList lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\r\nb\r\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\r\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {atBoundary + "\r\nnext", {QString::fromLatin1(atBoundary), "next"}},
        {atBoundary + "\r\r\nnext", {QString::fromLatin1(atBoundary), "next"}},
        {atBoundary + "\rnext", {QString::fromLatin1(atBoundary), "next"}},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("C:\\ends.ini"), c.file);
        auto lines = files::readTextLines(QStringLiteral("C:\\ends.ini"));
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines) << c.file.left(20).toStdString();
    }
}

TEST_F(TextFileTest, AByteOrderMarkChoosesTheEncoding) {
    const QString text =
        QStringLiteral("File:C:\\Pics\\caf\u00e9 \U0001F30A.jpg\r\nKeyword:sea\r\n");
    auto utf16 = [&](bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
            bytes.append(little ? low : high);
            bytes.append(little ? high : low);
        }
        return bytes;
    };
    // A surrogate pair cut between two pieces of the read.
    QByteArray across = "\xFF\xFE" + QByteArray(64 * 1024 - 4, '\0');
    for (qsizetype i = 2; i < across.size(); i += 2)
        across[i] = 'a';
    const QString wave = QStringLiteral("\U0001F30A");
    for (QChar c : wave) {
        across.append(char(c.unicode() & 0xff));
        across.append(char(c.unicode() >> 8));
    }
    const QStringList lines = {QStringLiteral("File:C:\\Pics\\caf\u00e9 \U0001F30A.jpg"),
                               QStringLiteral("Keyword:sea")};
    const struct {
        const char* what;
        QByteArray file;
        QStringList lines;
    } cases[] = {
        {"UTF-16 LE", utf16(true), lines},
        {"UTF-16 BE", utf16(false), lines},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), lines},
        {"UTF-8", text.toUtf8(), lines},
        {"a pair across pieces", across, {QString((64 * 1024 - 4) / 2, u'a') + wave}},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("C:\\marked.ini"), c.file);
        auto read = files::readTextLines(QStringLiteral("C:\\marked.ini"));
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(*read, c.lines) << c.what;
    }
}

// A file no real one reaches is refused whole, without being held: past the
// file's cap it is not even read, and a line past its cap stops the read.
TEST_F(TextFileTest, AFileOrALinePastItsCapIsRefusedWhole) {
    const qint64 cap = 2 * files::longestTextLine;
    const QByteArray longLine = "Key:" + QByteArray(files::longestTextLine, 'x') + "\r\n";
    const struct {
        const char* what;
        QByteArray file;
        bool refused;
    } cases[] = {
        {"under both caps", "Key:a\r\n" + QByteArray(files::longestTextLine - 10, 'y'), false},
        {"a line past its cap", "Key:a\r\n" + longLine + "Key:b\r\n", true},
        {"the same line at the end", "Key:a\r\n" + longLine, true},
        {"a file past its cap", QByteArray(cap + 1, '\n'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(QStringLiteral("C:\\big.ini"), c.file);
        const auto lines = files::readTextLines(path, cap);
        EXPECT_EQ(!lines.has_value(), c.refused);
        EXPECT_EQ(files::lineFileStatus(path, cap).code(),
                  c.refused ? host::ERROR_FILE_TOO_LARGE : host::ERROR_SUCCESS);
        int values = 0;
        EXPECT_EQ(files::readKeyedLines(
                      path, {"Key:"}, [&](int, const QString&) { ++values; }, cap),
                  !c.refused);
        EXPECT_EQ(values, c.refused ? 0 : 1); // nothing of a refused file is taken
    }
    EXPECT_EQ(files::lineFileStatus(QStringLiteral("C:\\none.ini")).code(),
              host::ERROR_FILE_NOT_FOUND);
}
