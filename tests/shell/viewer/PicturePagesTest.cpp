/*
 * Checks the HTML written to show a picture, mostly by comparing whole strings, so a changed
 * attribute or a changed order fails. FitPicture turns picture size, screen size and zoom into a
 * fitted result, ImageTag writes the element for it, and PicturePageText and CustomSizePageText
 * give complete pages. The last tests cover the size label, the start page and the choice of its
 * animation file.
 */
#include "PicturePages.h"

#include "CAppFolders.h"
#include "TestMachine.h"

#include <gtest/gtest.h>

namespace {

const QSize kScreen(1024, 768);
const QString kPath = QStringLiteral("C:\\Pics\\cat.jpg");

// The marker takes "yes" or "no" for scrolling. The colours are those a default PageStyle gives.
const QString kBody = QStringLiteral("<body bgcolor=\"black\" text=\"white\" link=\"white\" "
                                     "vlink=\"white\" alink=\"white\" scroll=\"%1\" "
                                     "oncontextmenu=\"return false\">");

// Takes the height before the width, as the element does, while the QSize values in the tables
// have the width first.
QString tag(const char* align, int height, int width) {
    return QStringLiteral("<center><img src=\"C:\\Pics\\cat.jpg\" align=\"%1\" height=\"%2\" "
                          "width=\"%3\"></center>")
        .arg(QLatin1String(align))
        .arg(height)
        .arg(width);
}

// One row of the fitting table: picture size, zoom in percent, the exact element expected, and
// whether the page may scroll.
struct FitCase {
    const char* name;
    QSize picture;
    int zoom;
    QString expectedTag;
    bool scrolls;
};

// The fitting rules on a 1024 x 768 screen: a picture that reaches an edge
// loses 25 pixels on that side, a reduced landscape picture is aligned left.
TEST(PicturePageFitting, ImageElementFollowsTheFittingRules) {
    // At 3000 x 2000 the width becomes 1024 - 25 = 999 and the height 999 * 2 / 3 = 666. At 1024 x
    // 768 the height decides: 768 - 25 = 743, and the width 743 * 4 / 3 = 990.67 is cut to 990.
    // The zoom applies to the fitted size, so 150 percent turns 999 x 666 into 1498 x 999. That
    // passes the screen and scrolls, while 400 x 300 grows to 600 x 450 and does not. A zoomed
    // picture is centred. The panorama's height, 999 * 10 / 20000, would be cut to 0 and is raised
    // to 1.
    const FitCase cases[] = {
        {"fits as it is",
         {800, 600},
         100,
         QStringLiteral("<center><img src=\"C:\\Pics\\cat.jpg\"></center>"),
         false},
        {"larger both ways", {3000, 2000}, 100, tag("left", 666, 999), false},
        {"full height only", {1000, 768}, 100, tag("left", 743, 967), false},
        {"portrait", {2000, 3000}, 100, tag("center", 743, 495), false},
        {"exactly the screen", {1024, 768}, 100, tag("left", 743, 990), false},
        {"zoom 150 on a large picture", {3000, 2000}, 150, tag("center", 999, 1498), true},
        {"zoom 50 on a small picture", {400, 300}, 50, tag("center", 150, 200), false},
        {"zoom 150 on a small picture scrolls only past the screen",
         {400, 300},
         150,
         tag("center", 450, 600),
         false},
        // Extreme shapes keep at least one pixel on each side.
        {"panorama one row high", {20000, 10}, 100, tag("left", 1, 999), false},
        {"one column wide", {10, 20000}, 100, tag("center", 743, 1), false},
        {"tiny zoom", {50, 50}, 1, tag("center", 1, 1), false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page =
            PicturePageText(kPath, c.picture, kScreen, kScreen, c.zoom, PageStyle());
        EXPECT_EQ(page.toStdString(), (QStringLiteral("<html><head><title>Picture</title></head>") +
                                       kBody.arg(QLatin1String(c.scrolls ? "yes" : "no")) +
                                       c.expectedTag + QStringLiteral("</body></html>"))
                                          .toStdString());
    }
}

TEST(PicturePageFitting, UnreadablePictureSaysNotLoadedOnTheChosenColour) {
    PageStyle style;
    style.colorName = QStringLiteral("navy");
    // A size of 0 x 0 stands for a picture that could not be read. The zoom of 150 must not switch
    // scrolling on when there is nothing to enlarge.
    EXPECT_EQ(PicturePageText(kPath, QSize(0, 0), kScreen, kScreen, 150, style).toStdString(),
              "<html><head><title>Picture</title></head><body bgcolor=\"navy\" text=\"white\" "
              "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
              "oncontextmenu=\"return false\"><center><p><br><font color=\"white\" size=\"5\" "
              "face=\"Verdana\"><b>Picture<p>Not Loaded</b></font></center></body></html>");
}

TEST(PicturePageFitting, NotLoadedShowsOnEveryBackground) {
    struct Case {
        const char* background;
        const char* words;
    };
    // The words take white or black to stand out from the background. The lookup minds case:
    // "navy" gives white words, "Navy" black ones.
    const Case cases[] = {
        {"black", "white"},  {"bardo", "white"},   {"navy", "white"},   {"maroon", "white"},
        {"purple", "white"}, {"green", "white"},   {"teal", "white"},   {"blue", "white"},
        {"brown", "white"},  {"white", "black"},   {"yellow", "black"}, {"silver", "black"},
        {"cyan", "black"},   {"lime", "black"},    {"red", "black"},    {"gray", "black"},
        {"olive", "black"},  {"magenta", "black"}, {"Navy", "black"}, // not a table name: white
    };
    for (const Case& c : cases) {
        // A default FittedPicture means that no picture was loaded, so ImageTag writes the words
        // in place of an image element.
        EXPECT_EQ(ImageTag(kPath, FittedPicture(), QLatin1String(c.background)),
                  QStringLiteral("<center><p><br><font color=\"%1\" size=\"5\" face=\"Verdana\">"
                                 "<b>Picture<p>Not Loaded</b></font></center>")
                      .arg(QLatin1String(c.words)))
            << c.background;
    }
}

TEST(PicturePageFitting, EffectAddsTheRevealTransition) {
    PageStyle style;
    style.effectName = QStringLiteral("Wipe Left Effect");
    // The number goes unchanged into the Transition value. Pages with a default style, as in the
    // tests above, carry no such element.
    style.effectNumber = 7;
    EXPECT_TRUE(PicturePageText(kPath, QSize(800, 600), kScreen, kScreen, 100, style)
                    .startsWith(QStringLiteral(
                        "<html><head><META http-equiv=\"Page-Enter\" "
                        "CONTENT=\"RevealTrans(Duration=3,Transition=7)\"><title>Picture</title>"
                        "</head>")));
}

// A file name is outside input: it must not end the attribute it stands in,
// and a "%1" in it must stay as it is.
TEST(PicturePageFitting, PicturePathIsEscapedInsideTheAttribute) {
    // The path holds characters that matter to HTML, to a URL and to QString::arg. If the path
    // were filled in before the sizes, a later arg call could put a number where its "%1" stands;
    // here that marker must come out as "%251".
    const QString path = QStringLiteral("C:\\Pics #2\\Tom & \"Jerry\" %1 <b>.jpg");
    // "%" and "#" are escaped for the URL the engine makes of the path.
    const QString escaped =
        QStringLiteral("C:\\Pics %232\\Tom &amp; &quot;Jerry&quot; %251 &lt;b&gt;.jpg");
    // The path is written by three routes, each of which must escape it: the element without a
    // size, the element with a fitted size, and the custom size page.
    EXPECT_EQ(ImageTag(path, FitPicture(QSize(800, 600), kScreen, 100), QStringLiteral("black")),
              QStringLiteral("<center><img src=\"") + escaped + QStringLiteral("\"></center>"));
    EXPECT_EQ(ImageTag(path, FitPicture(QSize(3000, 2000), kScreen, 100), QStringLiteral("black")),
              QStringLiteral("<center><img src=\"") + escaped +
                  QStringLiteral("\" align=\"left\" height=\"666\" width=\"999\"></center>"));
    // The arguments are width 10, then height 20, but the element names the height first.
    EXPECT_TRUE(CustomSizePageText(path, 10, 20, kScreen, PageStyle())
                    .contains(QStringLiteral("<img src=\"") + escaped +
                              QStringLiteral("\" height=\"20\" width=\"10\">")));
}

TEST(PicturePageCustomSize, LargeSizesLeaveScrollingToTheBrowser) {
    // On the 1024 x 768 screen the limits are 1024 - 16 = 1008 and 768 - 15 = 753. At both limits
    // the page still forbids scrolling; one pixel more in either direction leaves the attribute
    // out.
    struct Case {
        int width, height;
        bool scrollAttribute;
    } cases[] = {
        {1008, 753, true},
        {1009, 100, false},
        {100, 754, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QString body =
            c.scrollAttribute
                ? kBody.arg(QStringLiteral("no"))
                : QStringLiteral("<body bgcolor=\"black\" text=\"white\" link=\"white\" "
                                 "vlink=\"white\" alink=\"white\" oncontextmenu=\"return false\">");
        EXPECT_EQ(CustomSizePageText(kPath, c.width, c.height, kScreen, PageStyle()),
                  QStringLiteral("<html><head><title>Picture</title></head>") + body +
                      QStringLiteral("<center><img src=\"C:\\Pics\\cat.jpg\" height=\"%1\" "
                                     "width=\"%2\"></center></body></html>")
                          .arg(c.height)
                          .arg(c.width));
    }
}

TEST(SizeLabel, ShowsCustomSizeOrZoom) {
    // A custom size wins over the percentage. Without one, a zoom of 100 is the normal state and
    // gets no label.
    EXPECT_EQ(SizeLabelText(true, 640, 480, 150), QStringLiteral("640 x 480"));
    EXPECT_EQ(SizeLabelText(false, 640, 480, 150), QStringLiteral("image size 150%"));
    EXPECT_EQ(SizeLabelText(false, 640, 480, 100), QString());
}

// The part both start pages share. It stops inside the open table, so each expectation adds its
// own rows and the closing tags.
const char* const kStartPage =
    "<html><head><title>Picture</title></head><body bgcolor=\"black\" text=\"white\" "
    "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
    "false\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" height=\"100%\" "
    "width=\"100%\"><tr><td align=\"center\"></td></tr><tr><td align=\"center\"><p><br><font "
    "color=\"white\" size=\"7\" face=\"Verdana\"><b>Orvane</b></font></td></tr><tr><td "
    "height=\"300\" align=\"center\"></td></tr>";

TEST(StartPage, PlainAndWithTheProcessingRow) {
    EXPECT_EQ(StartPageText(StartPageKind::Plain).toStdString(),
              std::string(kStartPage) + "</table></body></html>");
    // The processing page has one more row before the table closes, with the given path as the
    // source of its image.
    EXPECT_EQ(StartPageText(StartPageKind::Processing, QStringLiteral("C:\\Orvane\\cat.gif"))
                  .toStdString(),
              std::string(kStartPage) +
                  "<tr><td align=\"center\"><font color=\"green\" size=\"5\" face=\"Verdana\"><b>"
                  "<i>---------- <font color=\"yellow\">Processing </i></b></font><img "
                  "src=\"C:\\Orvane\\cat.gif\" align=\"absmiddle\" border=\"0\"><font "
                  "color=\"green\" size=\"5\" face=\"Verdana\"><b><i> Pictures <font "
                  "color=\"yellow\">----------</i></b></font></td></tr></table></body></html>");
}

// Needs the test machine's disk, because the path chosen depends on whether a file exists.
class StartPageAnimation : public MachineTest {};

TEST_F(StartPageAnimation, BesideTheProgramWhenThereElseInTheProgramFolder) {
    // Asked before cat.gif is written to the start folder, so the answer is the program folder.
    // The same call after the write must prefer the start folder.
    EXPECT_EQ(StartPageAnimationPath(QStringLiteral("C:\\Start\\")),
              QStringLiteral("C:\\Program Files\\Orvane\\cat.gif"));
    writeFile(QStringLiteral("C:\\Start\\cat.gif"), "GIF89a");
    EXPECT_EQ(StartPageAnimationPath(QStringLiteral("C:\\Start\\")),
              QStringLiteral("C:\\Start\\cat.gif"));
}

} // namespace
