#include "files/TextFile.h"

#include "TestMachine.h"
#include "files/Files.h"

namespace files = host::files;

class TextFileTest : public MachineTest {};

TEST_F(TextFileTest, WritesCrLfAndReadsItBack) {
    ASSERT_TRUE(
        files::writeTextFile(QStringLiteral("C:\\t.ini"), QStringLiteral("A:1\nB:2\n")).ok());
    EXPECT_EQ(readFile(QStringLiteral("C:\\t.ini")), QByteArray("A:1\r\nB:2\r\n"));
    auto lines = files::readTextLines(QStringLiteral("C:\\t.ini"), 330);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"A:1", "B:2"}));
}

TEST_F(TextFileTest, LinesFollowTheFgetsBufferRule) {
    writeFile(QStringLiteral("C:\\long.ini"),
              QByteArray("Key:") + QByteArray(400, 'x') + "\r\nEnd:1\r\n");
    files::TextFileReader reader(QStringLiteral("C:\\long.ini"));
    QByteArray piece;
    ASSERT_TRUE(reader.readLine(330, &piece));
    EXPECT_EQ(piece.size(), 329);
    ASSERT_TRUE(reader.readLine(330, &piece));
    EXPECT_EQ(piece, QByteArray(75, 'x') + "\n");
    ASSERT_TRUE(reader.readLine(330, &piece));
    EXPECT_EQ(piece, QByteArray("End:1\n"));
    EXPECT_FALSE(reader.readLine(330, &piece));
}

TEST_F(TextFileTest, KeyedLinesArePrefixesAndTheLastOneWins) {
    writeFile(QStringLiteral("C:\\k.ini"), "Color:red\nCOLOR:blue\nColor:green \nOther\nView:\n");
    QString color, view = QStringLiteral("unset");
    ASSERT_TRUE(files::readKeyedLines(
        QStringLiteral("C:\\k.ini"), {"Color:", "View:"}, 330,
        [&](int key, const QString& value) { (key == 0 ? color : view) = value; }));
    EXPECT_EQ(color, QStringLiteral("green "));
    EXPECT_EQ(view, QString());
    EXPECT_FALSE(files::readKeyedLines(QStringLiteral("C:\\none.ini"), {"A:"}, 330,
                                       [](int, const QString&) {}));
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
