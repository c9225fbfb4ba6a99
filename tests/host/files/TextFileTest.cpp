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
        {"a\r\n\r\nb\rc\n", {"a", "", "b\rc"}},             // a lone CR stays in its line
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
