/*
 * Tests the parts beneath the browser that need no window: the HTML page describing a picture, the
 * rows made from a folder listing, and the view list file of chosen folders. The page and column
 * texts are pure functions, checked against fixed strings. The listing and view list tests run on
 * a simulated machine, where Windows paths map to real files, so bytes on disk can be written and
 * compared directly.
 */
#include "PictureInfoPage.h"
#include "PictureRows.h"
#include "TestMachine.h"
#include "ViewList.h"
#include "files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

TEST(PictureInfoPageTest, PageForAPicture) {
    PictureInfo info;
    info.fileName = "cat.jpg";
    info.folderName = "Pets";
    info.keyword = "cute";
    info.resolution = QSize(3000, 2000);
    info.color = "black";
    info.effects = "Box In Effect";
    // The whole page is compared, so a change to any tag or to the order of the lines shows here.
    // The effects text stands alone on the last line, without a label.
    EXPECT_EQ(PictureInfoPageText(info),
              "<html><head><title>2005</title></head>"
              "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" "
              "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\">"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>File: <font "
              "color=\"black\">cat.jpg</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Folder: <font "
              "color=\"black\">Pets</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Keyword: <font "
              "color=\"black\">cute</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Resolution: <font "
              "color=\"black\">3000 x 2000</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Background: <font "
              "color=\"black\">black</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Box In Effect</b></font>"
              "</body></html>");
}

TEST(PictureInfoPageTest, PageForNoPictureHasEmptyValuesAndNoResolution) {
    // A default QSize is invalid, and that is what drops the Resolution line; the empty file,
    // folder and keyword keep their lines with nothing in them.
    PictureInfo info;
    info.color = "white";
    info.effects = "No Album Effects";
    EXPECT_EQ(PictureInfoPageText(info),
              "<html><head><title>2005</title></head>"
              "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" "
              "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\">"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>File: <font "
              "color=\"black\"></b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Folder: <font "
              "color=\"black\"></b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Keyword: <font "
              "color=\"black\"></b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>Background: <font "
              "color=\"black\">white</b></font><br>"
              "<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>No Album Effects</b></font>"
              "</body></html>");
}

TEST(PictureInfoPageTest, NamesFromOutsideCannotBreakThePage) {
    PictureInfo info;
    info.fileName = "<script>x</script>.jpg";
    info.folderName = "Tom & Jerry";
    // The %2 is there because chained QString::arg calls would treat it as a place marker and put
    // a later value in its stead; it has to reach the page unchanged.
    info.keyword = "\"quoted\" 'n' %2";
    const QString page = PictureInfoPageText(info);
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;x&lt;/script&gt;.jpg"));
    EXPECT_TRUE(page.contains("Tom &amp; Jerry"));
    EXPECT_TRUE(page.contains("&quot;quoted&quot;"));
    EXPECT_TRUE(page.contains("%2"));
}

TEST(PictureInfoPageTest, LastFolderName) {
    // A trailing backslash is ignored, but a drive root has no last folder and comes back whole,
    // as do a bare drive and the empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\Pics\\Photos", "Photos"},
        {"D:\\Pics\\Photos\\", "Photos"},
        {"D:\\", "D:\\"},
        {"D:\\Pics", "Pics"},
        {"", ""},
        {"C:", "C:"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(LastFolderNameOf(path), name) << path;
}

TEST(PictureRowsTest, SizeAndDateColumns) {
    // Below 1024 the size is in bytes; from there on it is whole kilobytes, rounded down: 2047 /
    // 1024 gives 1KB. There is no larger unit, so 25 MB reads 25600KB.
    const std::pair<qint64, const char*> sizes[] = {
        {0, "0B"},     {1000, "1000B"}, {1023, "1023B"}, {1024, "1KB"},
        {1536, "1KB"}, {2047, "1KB"},   {2048, "2KB"},   {25 * 1024 * 1024, "25600KB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(PictureSizeText(bytes), text) << bytes;
    EXPECT_EQ(PictureDateText(QDateTime(QDate(2005, 7, 4), QTime(23, 59))), "07/04/2005");
    // A root already ends in a backslash, so none is added; any other folder gets one.
    EXPECT_EQ(PicturePathIn("D:\\", "a.jpg"), "D:\\a.jpg");
    EXPECT_EQ(PicturePathIn("D:\\Pics", "a.jpg"), "D:\\Pics\\a.jpg");
}

class BrowserFilesTest : public MachineTest {};

TEST_F(BrowserFilesTest, RowsOfAFolderComeFromItsListing) {
    writeFile("C:\\Pics\\b.jpg", QByteArray(1536, 'x'));
    writeFile("C:\\Pics\\A.jpg", QByteArray(1000, 'x'));
    writeFile("C:\\Pics\\notes.txt", "x");
    // This makes sub.jpg a folder whose name would pass the filter. It must neither become a row
    // nor be offered to the filter, and the picture inside it must not be listed either.
    writeFile("C:\\Pics\\sub.jpg\\inner.jpg", "x");
    const QString linux = linuxPath("C:\\Pics\\A.jpg");
    // UTIME_OMIT leaves the access time as it is, so only the modification time, the one shown in
    // the date column, is set.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    times[1].tv_sec = QDateTime(QDate(2004, 12, 31), QTime(12, 0)).toSecsSinceEpoch();
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(linux).constData(), times, 0), 0);

    // Records each path the filter is asked about, which shows that files are offered once each,
    // in name order, with their full path.
    QStringList asked;
    const auto rows = ListPictureRows("C:\\Pics", [&](const QString& path, const auto&) {
        asked << path;
        return path.endsWith(".jpg");
    });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (PictureRow{"A.jpg", "12/31/2004", "1000B"}));
    EXPECT_EQ((*rows)[1].fileName, "b.jpg");
    EXPECT_EQ((*rows)[1].size, "1KB");
    EXPECT_EQ(asked, (QStringList{"C:\\Pics\\A.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\notes.txt"}));

    // A folder that cannot be listed gives no value at all, unlike an empty folder; the filter
    // accepting everything makes no difference.
    EXPECT_FALSE(ListPictureRows("C:\\Missing", [](const QString&, const auto&) { return true; }));
}

TEST_F(BrowserFilesTest, ViewListKeepsEveryLineAndPutsNewFoldersFirst) {
    // Before the first write there is no file, and read reports that as no value rather than as an
    // empty list.
    EXPECT_FALSE(viewlist::read());
    ASSERT_TRUE(viewlist::write({"D:\\One", "", "D:\\Three"}).ok());
    // Every entry ends in CR LF, the last one too, and an empty entry becomes an empty line, so
    // reading gives back the same three.
    EXPECT_EQ(readFile(viewlist::filePath()), "D:\\One\r\n\r\nD:\\Three\r\n");
    EXPECT_EQ(viewlist::read(), (QStringList{"D:\\One", "", "D:\\Three"}));

    // A folder already listed stands twice: first, and where it was.
    const viewlist::Extended all = viewlist::addFirst("D:\\Three");
    EXPECT_TRUE(all.written.ok());
    EXPECT_EQ(all.folders, (QStringList{"D:\\Three", "D:\\One", "", "D:\\Three"}));
    EXPECT_EQ(viewlist::read(), all.folders);
}

TEST_F(BrowserFilesTest, ViewListLinesAreReadWholeWhateverTheirLength) {
    // Both lines take 603 bytes: 3 + 600 single-byte letters, and 3 + 200 characters of three
    // UTF-8 bytes each. A fixed read buffer would cut them, the second one perhaps in the middle
    // of a character.
    const QString longLine = QStringLiteral("D:\\") + QString(600, u'a');
    const QString cjk = QStringLiteral("D:\\") + QString(200, QChar(0x6d77));
    writeFile(viewlist::filePath(), (longLine + "\r\n" + cjk + "\r\nD:\\X\r\n").toUtf8());
    const auto lines = viewlist::read();
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{longLine, cjk, "D:\\X"}));
}

TEST_F(BrowserFilesTest, AFolderWithALineBreakIsNeverWrittenToTheViewList) {
    ASSERT_TRUE(viewlist::write({"D:\\One"}).ok());
    // Written as it is, the second entry would be read back as two folders. One bad entry refuses
    // the whole list, and the file keeps its earlier content.
    EXPECT_EQ(viewlist::write({"D:\\One", "D:\\Two\nD:\\Forged"}).code(), host::ERROR_INVALID_NAME);
    // A tab is refused in the same way, and addFirst passes the error on in written.
    EXPECT_EQ(viewlist::addFirst("D:\\Tab\there").written.code(), host::ERROR_INVALID_NAME);
    EXPECT_EQ(readFile(viewlist::filePath()), "D:\\One\r\n");
}

TEST_F(BrowserFilesTest, UnwritableViewListIsLeftAlone) {
    ASSERT_TRUE(viewlist::write({"D:\\One"}).ok());
    host::files::injectFailure(viewlist::filePath(), host::files::InjectedFailure::ReadOnly);
    const viewlist::Extended extended = viewlist::addFirst("D:\\Two");
    // The extended list is returned even though it could not be stored, so a caller has to look at
    // written to know whether the file agrees with it.
    EXPECT_EQ(extended.folders, (QStringList{"D:\\Two", "D:\\One"}));
    EXPECT_FALSE(extended.written.ok());
    // Lifted before the read, so that the check sees the file itself and not the injected state.
    host::files::clearInjectedFailures();
    EXPECT_EQ(viewlist::read(), QStringList{"D:\\One"});
}

} // namespace
