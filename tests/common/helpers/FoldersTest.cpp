/*
 * Exercises the program's fixed folders and the three remembered ones on the test machine's file
 * system. Constructing CAppFolders creates the fixed folders, among them Albums, where folder.ini
 * lies, so tests that use the file construct one first. CRecentFolders reads folder.ini when
 * constructed and writes it back when destroyed. That is why many of its objects sit in a block of
 * their own: the file is compared after the block has ended.
 */
#include "CAppFolders.h"
#include "CRecentFolders.h"
#include "TestMachine.h"
#include "files/Files.h"

namespace files = host::files;

class FoldersTest : public MachineTest {
protected:
    const QString folderIni = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\folder.ini");
};

TEST_F(FoldersTest, TheSevenFixedFoldersComeBackOnEveryConstruction) {
    const char* folders[] = {
        "C:\\Program Files",
        "C:\\Program Files\\Orvane",
        "C:\\Program Files\\Orvane\\Albums",
        "C:\\Program Files\\Orvane\\Mosaic",
        "C:\\Program Files\\Orvane\\ScreenCapture",
        "C:\\Orvane Archive",
        "C:\\Program Files\\Orvane\\Burn",
    };
    {
        // The getters return paths with a trailing backslash, while the list above names the same
        // folders without one for the existence check.
        CAppFolders appFolders;
        EXPECT_EQ(appFolders.GetWorkFolder(),
                  QStringLiteral("C:\\Program Files\\Orvane\\Albums\\"));
        EXPECT_EQ(appFolders.GetMosaicFolder(),
                  QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\"));
        EXPECT_EQ(appFolders.GetScreenCaptureFolder(),
                  QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\"));
        EXPECT_EQ(appFolders.GetBurnFolder(), QStringLiteral("C:\\Program Files\\Orvane\\Burn\\"));
    }
    for (const char* folder : folders)
        EXPECT_TRUE(files::isFolder(QString::fromLatin1(folder))) << folder;
    // Takes one folder away so that the second construction has something to restore; the other
    // folders are still there at that point.
    EXPECT_TRUE(files::removeFolder(QStringLiteral("C:\\Program Files\\Orvane\\Burn")).ok());
    CAppFolders again;
    EXPECT_TRUE(files::isFolder(QStringLiteral("C:\\Program Files\\Orvane\\Burn")));
}

TEST_F(FoldersTest, CurrentFolderHasOneTrailingBackslash) {
    EXPECT_TRUE(files::setCurrentDirectory(QStringLiteral("C:\\")).ok());
    // The root already ends in a backslash and gets no second one; C:\Program Files below has none
    // and gets one.
    EXPECT_EQ(CAppFolders::GetCurrentFolder(), QStringLiteral("C:\\"));
    CAppFolders make;
    EXPECT_TRUE(files::setCurrentDirectory(QStringLiteral("C:\\Program Files")).ok());
    EXPECT_EQ(CAppFolders::GetCurrentFolder(), QStringLiteral("C:\\Program Files\\"));
}

TEST_F(FoldersTest, FolderIniReadsItsThreeKeys) {
    CAppFolders make;
    // An empty value counts as a missing one and gives the default. In the third case the line "x"
    // is skipped, the keys come in another order than the one they are saved in, and of the two
    // AFolder lines the later wins, giving E:\b\.
    struct Case {
        QByteArray file;
        const char* picture;
        const char* album;
        const char* copy;
    } cases[] = {
        {"PFolder:D:\\Photos\\\r\n", "D:\\Photos\\", "C:\\My Documents\\", "C:\\My Documents\\"},
        {"PFolder:\r\n", "C:\\My Documents\\", "C:\\My Documents\\", "C:\\My Documents\\"},
        {"x\r\nMFolder:E:\\c\\\r\nAFolder:E:\\a\\\r\nPFolder:E:\\p\\\r\nAFolder:E:\\b\\\r\n",
         "E:\\p\\", "E:\\b\\", "E:\\c\\"},
        {"", "C:\\My Documents\\", "C:\\My Documents\\", "C:\\My Documents\\"},
    };
    for (const Case& c : cases) {
        writeFile(folderIni, c.file);
        CRecentFolders recent;
        EXPECT_EQ(recent.GetPictureFolder().toStdString(), c.picture);
        EXPECT_EQ(recent.GetAlbumFolder().toStdString(), c.album);
        EXPECT_EQ(recent.GetCopyFolder().toStdString(), c.copy);
    }
    // The file is always rewritten in the fixed order with only the three keys.
    EXPECT_EQ(readFile(folderIni),
              QByteArray("PFolder:C:\\My Documents\\\r\nAFolder:C:\\My Documents\\\r\n"
                         "MFolder:C:\\My Documents\\\r\n"));
}

TEST_F(FoldersTest, ALongValueIsReadWholeAndWrittenBackUnchanged) {
    CAppFolders make;
    // 120 CJK characters are 360 bytes, past the 330-byte line buffer of old.
    const QString folder = QStringLiteral("D:\\") + QString(120, QChar(0x5c71)) + u'\\';
    // A second long value, this time of one-byte characters, shows that the line after a long one
    // is still read from its start.
    const QString copy = QStringLiteral("E:\\") + QString(400, u'x') + u'\\';
    writeFile(folderIni, "PFolder:" + folder.toUtf8() + "\r\nMFolder:" + copy.toUtf8() + "\r\n");
    {
        CRecentFolders recent;
        EXPECT_EQ(recent.GetPictureFolder(), folder);
        EXPECT_EQ(recent.GetCopyFolder(), copy);
    }
    // AFolder was not in the file, so it is written with its default, in its fixed place between
    // the two long lines.
    EXPECT_EQ(readFile(folderIni),
              "PFolder:" + folder.toUtf8() +
                  "\r\nAFolder:C:\\My Documents\\\r\nMFolder:" + copy.toUtf8() + "\r\n");
}

TEST_F(FoldersTest, SettersTakeTheFolderPartAndTheDestructorSaves) {
    CAppFolders make;
    {
        CRecentFolders recent;
        // The file name is cut off and the backslash kept, giving D:\Trip\. E:\Copies has no file
        // name to cut, so it is stored as it stands, without a trailing backslash.
        recent.SetPictureFolderFromPath(QStringLiteral("D:\\Trip\\a.jpg"));
        recent.SetCopyFolderFromPath(QStringLiteral("E:\\Copies"));
    }
    EXPECT_EQ(
        readFile(folderIni),
        QByteArray("PFolder:D:\\Trip\\\r\nAFolder:C:\\My Documents\\\r\nMFolder:E:\\Copies\r\n"));
    // With the folder read-only the destructor's save fails. The file must then keep the content
    // of the last good save, with no trace of F:\.
    files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Albums"),
                         files::InjectedFailure::ReadOnly);
    {
        CRecentFolders recent;
        recent.SetAlbumFolderFromPath(QStringLiteral("F:\\x.exe"));
    }
    files::clearInjectedFailures();
    EXPECT_EQ(
        readFile(folderIni),
        QByteArray("PFolder:D:\\Trip\\\r\nAFolder:C:\\My Documents\\\r\nMFolder:E:\\Copies\r\n"));
}

TEST_F(FoldersTest, AFolderWithALineBreakIsNeverWritten) {
    CAppFolders make;
    writeFile(folderIni, "PFolder:D:\\Old\\\r\n");
    // The file holds a single line here, and a save would write three. So even a save that left
    // out the bad folder would change these bytes and be noticed.
    const QByteArray before = readFile(folderIni);
    // A line feed that would forge an AFolder line, a lone carriage return, and another control
    // character. Each is refused with the same error.
    for (const char* path : {"D:\\a\nAFolder:X\\b.jpg", "D:\\a\rb\\c.jpg", "D:\\\x01\\c.jpg"}) {
        CRecentFolders recent;
        recent.SetPictureFolderFromPath(QString::fromLatin1(path));
        EXPECT_EQ(recent.Save().code(), host::ERROR_INVALID_NAME) << path;
    } // the destructor's save is refused too
    EXPECT_EQ(readFile(folderIni), before);
}
