/*
 * Compares the HTML and label text that the player's page functions return with the strings
 * expected of them, without opening a window. The picture() helper builds the input, and tables of
 * cases pair it with an exact tag, number or label. The strings are compared literally, so a
 * change in attribute order or spacing breaks these tests even where the page would look the same.
 */
#include "PlayerPages.h"

#include "AlbumSettings.h"

#include <gtest/gtest.h>

namespace {

// The expected numbers are worked out for this screen: 999 is 1024 - 25, 743 is 768 - 25, and the
// caption's 638 is 768 - 130. Another size here needs new numbers in the tables.
const QSize screen(1024, 768);

PictureView picture(int width, int height, int zoom = 100) {
    PictureView v;
    v.path = QStringLiteral("C:\\WINDOWS\\Temp\\albumX\\a.jpg");
    v.width = width;
    v.height = height;
    v.zoom = zoom;
    return v;
}

} // namespace

TEST(PlayerPagesTest, PicturesFitTheScreen) {
    const QString src = QStringLiteral("C:\\WINDOWS\\Temp\\albumX\\a.jpg");
    // Landscape 3000 x 2000 comes down to 999 x 666, fractions dropped. A picture exactly 1024
    // wide is already too wide: 999 * 300 / 1024 gives height 292, and 292 * 1024 / 300 gives
    // width 996. Zoom works on the fitted size, so 50 turns 999 x 666 into 499 x 333. A width of 0
    // gives the "not found" text although the height is known.
    struct Case {
        const char* name;
        int width, height, zoom;
        QString tag;
    } cases[] = {
        {"larger than the screen, landscape", 3000, 2000, 100,
         QStringLiteral(
             "<center><img src=\"%1\" align=\"left\" height=\"666\" width=\"999\"></center>")},
        {"larger than the screen, portrait", 2000, 3000, 100,
         QStringLiteral(
             "<center><img src=\"%1\" align=\"center\" height=\"743\" width=\"495\"></center>")},
        {"fits", 800, 600, 100, QStringLiteral("<center><img src=\"%1\"></center>")},
        {"fits, zoomed", 800, 600, 200,
         QStringLiteral(
             "<center><img src=\"%1\" align=\"center\" height=\"1200\" width=\"1600\"></center>")},
        {"larger, zoomed to half", 3000, 2000, 50,
         QStringLiteral(
             "<center><img src=\"%1\" align=\"center\" height=\"333\" width=\"499\"></center>")},
        {"only as wide as the screen", 1024, 300, 100,
         QStringLiteral(
             "<center><img src=\"%1\" align=\"left\" height=\"292\" width=\"996\"></center>")},
        {"size unknown", 0, 600, 100,
         QStringLiteral(
             "<center><p><br><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Picture<p>"
             "Not Found</b></font></center>")},
    };
    const AlbumSettings album;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "not found" tag has no %1 for the path, and QString::arg warns when its marker is
        // missing, so that case is compared as it stands.
        EXPECT_EQ(WriteImageTag(picture(c.width, c.height, c.zoom), album, screen),
                  c.tag.contains(QStringLiteral("%1")) ? c.tag.arg(src) : c.tag);
    }
}

TEST(PlayerPagesTest, PicturePageScrollsOnlyWhenTheZoomOverflows) {
    AlbumSettings album;
    album.color = QStringLiteral("navy");
    // 800 x 600 at 200 becomes 1600 x 1200 and overflows, so the body scrolls. 400 x 300 at 200
    // becomes 800 x 600 and does not: the resulting size decides, not the zoom.
    const QString page = PicturePageText(picture(800, 600, 200), album, screen);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html><head><title>Picture</title></head><body "
                                               "bgcolor=\"navy\" text=\"white\" link=\"white\" "
                                               "vlink=\"white\" alink=\"white\" scroll=\"yes\"")));
    EXPECT_TRUE(PicturePageText(picture(800, 600, 100), album, screen).contains(u"scroll=\"no\""));
    EXPECT_TRUE(PicturePageText(picture(400, 300, 200), album, screen).contains(u"scroll=\"no\""));
    album.effectName = QStringLiteral("Box In");
    // Number 0 is a real transition: the named effect still gets its Page-Enter line with
    // Transition=0, so 0 must not be taken for "no effect".
    album.effectNumber = 0;
    EXPECT_TRUE(PicturePageText(picture(800, 600), album, screen)
                    .startsWith(QStringLiteral("<html><head><META http-equiv=\"Page-Enter\" "
                                               "CONTENT=\"RevealTrans(Duration=3,Transition=0)\">"
                                               "<title>Picture</title></head>")));
}

TEST(PlayerPagesTest, CaptionBoxIsSizedByItsLength) {
    // The width is the length times a step: 20 pixels up to 20 characters, 17 up to 40, 15 up to
    // 50, and 20 again at 51. The cases sit on both sides of each change. The box is centred with
    // the half pixel dropped: 21 characters make 357, and (1024 - 357) / 2 gives 333.
    struct Case {
        int length, menuWidth, offsetLeft;
    } cases[] = {{1, 20, 502},   {20, 400, 312}, {21, 357, 333}, {25, 425, 299},
                 {40, 680, 172}, {41, 615, 204}, {50, 750, 137}, {51, 1020, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CaptionBox box = CaptionBoxFor(c.length, screen);
        EXPECT_EQ(box.menuWidth, c.menuWidth);
        EXPECT_EQ(box.offsetLeft, c.offsetLeft);
        EXPECT_EQ(box.offsetTop, 638);
    }
}

// A caption and the caption style read from an album cannot end the
// script's string or open markup of their own.
TEST(PlayerPagesTest, CaptionsAndStylesAreEscaped) {
    AlbumSettings album;
    album.style.bold = album.style.underline = true;
    PictureView view = picture(800, 600);
    view.caption = QStringLiteral("');alert(1);//<script>");
    const QString tag = WriteImageTag(view, album, screen);
    EXPECT_FALSE(tag.contains(QStringLiteral("');alert")));
    EXPECT_FALSE(tag.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(
        tag.contains(QStringLiteral("<FONT SIZE=\"4\" FACE=\"Arial\" "
                                    "color=\"black\"><b><u>&#39;&#41;;alert&#40;1&#41;;&#47;&#47;"
                                    "&#60;script&#62;</b></u></FONT>")));
    EXPECT_TRUE(tag.startsWith(
        QStringLiteral("<STYLE TYPE=\"text/css\">\n.menuh\t{\nBORDER-COLOR : white ;")));
    view.captionsOn = false;
    EXPECT_EQ(WriteImageTag(view, album, screen),
              QStringLiteral("<center><img src=\"C:\\WINDOWS\\Temp\\albumX\\a.jpg\"></center>"));
}

TEST(PlayerPagesTest, FixedPages) {
    EXPECT_EQ(AlbumStartPageText(),
              QStringLiteral("<html><head><title>Picture</title></head><body bgcolor=\"black\" "
                             "text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
                             "scroll=\"no\" oncontextmenu=\"return false\"><table border=\"0\" "
                             "cellpadding=\"0\" cellspacing=\"0\" height=\"100%\" "
                             "width=\"100%\"><tr><td align=\"center\"><font color=\"white\" "
                             "size=\"7\" face=\"Verdana\"><b>Orvane</b></font></td></tr></table>"
                             "</body></html>"));
    EXPECT_TRUE(
        MusicPageText(QStringLiteral("C:\\T\\a\"b.mid"))
            .contains(QStringLiteral("<BGSOUND SRC=\"C:\\T\\a&quot;b.mid\" LOOP=INFINITE>")));
    EXPECT_EQ(NoMusicPageText(),
              QStringLiteral("<html><head><title>Music</title></head><body bgcolor=\"red\" "
                             "text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
                             "scroll=\"no\" oncontextmenu=\"return false\"></body></html>"));
    EXPECT_TRUE(LogoPageText().contains(QStringLiteral("target=\"_blank\"")));
    EXPECT_TRUE(ResizePreviewPage(130).contains(QStringLiteral("130 Percent")));
    EXPECT_TRUE(ResizePreviewPage(100).contains(QStringLiteral("Screen Size")));
    EXPECT_TRUE(PageNavigationPreviewPage(7).contains(QStringLiteral(
        "<b>Go To Page: <font color=\"red\">7</b></font><br></center></body></html>")));
}

TEST(PlayerPagesTest, Labels) {
    // The first argument counts from 0 and the second is the number of pages, so (2, 12) reads
    // page 3 of 12. No pages give an empty label, and a single page reads 1 of 1 even for index 4.
    EXPECT_EQ(PageLabelText(0, 0), QString());
    EXPECT_EQ(PageLabelText(4, 1), QStringLiteral("page 1 of 1"));
    EXPECT_EQ(PageLabelText(2, 12), QStringLiteral("page 3 of 12"));
    EXPECT_EQ(SizeLabelText(100), QString());
    EXPECT_EQ(SizeLabelText(130), QStringLiteral("image size 130%"));
}

// A page names an album's file by its own name, whatever it holds: the
// stand-in of a backslash stays a stand-in (one name of the album's folder,
// never a way out of it), and "%" and "#" are escaped so that the URL the
// view makes decodes back into exactly that name.
TEST(PlayerPagesTest, PagesNameTheAlbumsFilesExactly) {
    const QString folder = QStringLiteral("C:\\WINDOWS\\Temp\\albumX\\");
    struct Case {
        // The bytes ef 81 9c are the UTF-8 form of one character, U+F05C. A \x escape takes in
        // every hex digit that follows, so a name going on with a digit or a letter from a to f
        // needs its literal split there.
        const char* name;
        const char* src;
    } cases[] = {
        {"..\xef\x81\x9c..\xef\x81\x9cMy Documents\xef\x81\x9csecret.jpg",
         "..\xef\x81\x9c..\xef\x81\x9cMy Documents\xef\x81\x9csecret.jpg"},
        {"..%5c..%5cMy Documents%5csecret.jpg", "..%255c..%255cMy Documents%255csecret.jpg"},
        {"50% off.jpg", "50%25 off.jpg"},
        {"#1 & 2.jpg", "%231 &amp; 2.jpg"},
    };
    const AlbumSettings album;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureView view = picture(800, 600);
        view.path = folder + QString::fromUtf8(c.name);
        // The name goes in through a single arg call, whose inserted text is not searched again. A
        // second, chained arg would take the %25 or %23 in it for a marker.
        EXPECT_EQ(WriteImageTag(view, album, screen),
                  QStringLiteral("<center><img src=\"%1\"></center>")
                      .arg(folder + QString::fromUtf8(c.src)));
        EXPECT_TRUE(MusicPageText(folder + QString::fromUtf8(c.name))
                        .contains(QStringLiteral("<BGSOUND SRC=\"%1\" LOOP=INFINITE>")
                                      .arg(folder + QString::fromUtf8(c.src))));
    }
}
