#include "web/DriveUrls.h"

#include "TestMachine.h"

using namespace host::web;

class DriveUrlsTest : public MachineTest {};

TEST_F(DriveUrlsTest, WindowsPathsBecomeDriveUrlsAndBack) {
    struct Case {
        const char* windowsPath;
        const char* url; // encoded
    };
    const Case cases[] = {
        {"C:\\Program Files\\Orvane\\Albums\\page.htm",
         "c:/Program%20Files/Orvane/Albums/page.htm"},
        {"d:\\Pics\\a.jpg", "d:/Pics/a.jpg"},
        {"Z:\\", "z:/"},
        // "#" and "%" are parts of Windows names, not of URL syntax.
        {"C:\\Pics #2\\100%.jpg", "c:/Pics%20%232/100%25.jpg"},
        {"C:\\\xc3\xa9t\xc3\xa9\\a.png", "c:/%C3%A9t%C3%A9/a.png"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.windowsPath);
        const QUrl url = urlForWindowsPath(path);
        EXPECT_EQ(url.toEncoded().toStdString(), c.url) << c.windowsPath;
        QString back = path;
        back[0] = back[0].toUpper();
        EXPECT_EQ(windowsPathForUrl(url), back) << c.windowsPath;
    }
    // Anything else is taken as the URL it is.
    EXPECT_EQ(urlForWindowsPath(QStringLiteral("about:blank")).toString(),
              QStringLiteral("about:blank"));
}

TEST_F(DriveUrlsTest, NavigationsAreReportedInWindowsForm) {
    struct Case {
        const char* url; // as the engine hands it over
        const char* reported;
    };
    const Case cases[] = {
        // A reference on a page of the same drive: backslashes read as slashes.
        {"c:/Program%20Files/Orvane/Albums/help.htm",
         "C:\\Program Files\\Orvane\\Albums\\help.htm"},
        // One to another drive stays opaque, its backslashes escaped.
        {"d:%5CAlbum%5Cpage.htm", "D:\\Album\\page.htm"},
        // What the parser took for a fragment or a query is put back.
        {"c:/Other%20Pages%20#1%5Cnext.htm", "C:\\Other Pages #1\\next.htm"},
        {"c:/x/c.htm?q=1", "C:\\x\\c.htm?q=1"},
        // Pages escape the "%" of a name: one decoding gives it back.
        {"c:/My%2520Pics/%C3%A9t%C3%A9%20100%25.jpg", "C:\\My%20Pics\\\xc3\xa9t\xc3\xa9 100%.jpg"},
        {"javascript:window.print()", "javascript:window.print()"},
        {"http://x/y.htm", "http://x/y.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowsPathForUrl(QUrl::fromEncoded(c.url)).toStdString(), c.reported) << c.url;
    }
    // A local file, such as one dropped on the view, by the drive map.
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\beach.jpg"), "x");
    EXPECT_EQ(windowsPathForUrl(QUrl::fromLocalFile(linuxPath(picture))), picture);
}

TEST_F(DriveUrlsTest, ARequestMayMeanANameWithAHash) {
    const QUrl url = QUrl::fromEncoded("c:/Pics%20#2%5Cbeach.jpg");
    EXPECT_EQ(servedPathsForUrl(url),
              (QStringList{QStringLiteral("C:\\Pics "), QStringLiteral("C:\\Pics #2\\beach.jpg")}));
    EXPECT_EQ(servedPathsForUrl(QUrl::fromEncoded("c:/x/c.htm?q=1")),
              QStringList{QStringLiteral("C:\\x\\c.htm")});
    EXPECT_TRUE(servedPathsForUrl(QUrl(QStringLiteral("http://x/y.png"))).isEmpty());
}

TEST_F(DriveUrlsTest, PagesAreLoadedByTheirWholeHierarchicalName) {
    const QString hashPage = writeFile(QStringLiteral("C:\\Pages #1\\next.htm"), "x");
    const QString dropped = writeFile(QStringLiteral("C:\\Pics\\beach.jpg"), "x");
    struct Case {
        QUrl url;
        QUrl canonical; // empty: fine as it is
    };
    const Case cases[] = {
        {QUrl::fromEncoded("c:/Pages/page.htm"), QUrl()},
        {QUrl::fromEncoded("c:/Pages/page.htm#top"), QUrl()},
        {QUrl::fromEncoded("d:%5CAlbum%5Cpage.htm"), QUrl::fromEncoded("d:/Album/page.htm")},
        {QUrl::fromEncoded("d:%5CAlbum%5Cpage.htm#top"),
         QUrl::fromEncoded("d:/Album/page.htm#top")},
        {QUrl::fromEncoded("c:/Pages%20#1%5Cnext.htm"), urlForWindowsPath(hashPage)},
        {QUrl::fromLocalFile(linuxPath(dropped)), urlForWindowsPath(dropped)},
        {QUrl(QStringLiteral("http://x/y.htm")), QUrl()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canonicalPageUrl(c.url).toEncoded().toStdString(),
                  c.canonical.toEncoded().toStdString())
            << c.url.toString().toStdString();
}
