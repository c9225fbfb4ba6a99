/*
 * Pins the HTML that the builder shows: the preview of a picture, the information page and the
 * page that leads into the preview. The preview is put together from smaller pieces, namely the
 * picture's tag or a "Not Loaded" text, and for a caption a style block and a script; these are
 * tested alone first and then inside the whole page. The functions take values and return text, so
 * no picture file is read, and sizes are passed in by hand. Much of the markup is compared
 * literally, so a changed space or attribute order fails a test.
 */
#include "AlbumPages.h"

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("C:\\Pics\\cat.jpg");

// The box is 320 wide and 240 high. A picture that fits gets no size attributes; a larger one is
// shrunk in proportion, and the width is rounded down.
TEST(AlbumPagesTest, PicturesFitIntoTheQuarterBox) {
    struct Case {
        const char* name;
        QSize size;
        QString tag;
    };
    // Takes the height before the width, in the order of the tag's attributes, while QSize takes
    // the width first.
    const auto sized = [](int h, int w) {
        return QStringLiteral("<center><img src=\"C:\\Pics\\cat.jpg\" height=\"%1\" width=\"%2\">"
                              "</center>")
            .arg(h)
            .arg(w);
    };
    const QString own = QStringLiteral("<center><img src=\"C:\\Pics\\cat.jpg\"></center>");
    // The height is capped at 240 and then lowered in whole pixels until the width fits. For 321
    // by 240, height 240 gives width 321, so 239 is next: 321 * 239 / 240 = 319.66, cut to 319.
    // For 1000 by 200 the width is five times the height, so 64 is the first height that fits,
    // with 320. A size with a zero side counts as not loaded, which also keeps it out of the
    // division.
    const Case cases[] = {
        {"square taller than the box", QSize(480, 480), sized(240, 240)},
        {"wide and low: the height falls until the width fits", QSize(1000, 200), sized(64, 320)},
        {"small enough: its own size", QSize(300, 200), own},
        {"exactly the box", QSize(320, 240), own},
        {"one pixel too wide", QSize(321, 240), sized(239, 319)},
        {"tall and narrow", QSize(100, 1000), sized(240, 24)},
        {"four by three above the box", QSize(1600, 1200), sized(240, 320)},
        {"wide panorama taller than the box", QSize(4000, 500), sized(40, 320)},
        {"unreadable", QSize(0, 0), PictureNotLoadedText()},
        {"no height", QSize(10, 0), PictureNotLoadedText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureTagText(kPath, c.size), c.tag) << c.name;
}

TEST(AlbumPagesTest, CaptionsAreEscapedCutAndStyled) {
    // The escape itself is the album format's (tests/album); here, that the
    // script writes the caption through it, cut and styled.
    CaptionStyle style;
    style.bold = true;
    style.underline = true;
    style.font = QStringLiteral("Verdana");
    style.size = QStringLiteral("6");
    // 45 letters are cut to 40 and "..." is added, so the dots come on top of the limit. The
    // style's size "6" arrives in the tag as SIZE="1", and the colour is the default black.
    const QString script = CaptionScriptText(style, QString(45, u'x'));
    EXPECT_TRUE(
        script.contains(QStringLiteral("<FONT SIZE=\"1\" FACE=\"Verdana\" color=\"black\"><b><u>") +
                        QString(40, u'x') + QStringLiteral("...</b></u></FONT>")))
        << script.toStdString();
    EXPECT_TRUE(script.startsWith(QStringLiteral("<SCRIPT Language=\"Javascript1.2\">\nvar "
                                                 "menuwidth=320;\nvar offsetleft=11;\nvar "
                                                 "offsettop=258;\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("window.onload=menu3\n</SCRIPT>\n")));
    // With a default style no <b> or <u> surrounds the text, so the escaped caption follows the
    // FONT tag directly. A "<b>" typed by the user shows as text and does not turn into markup.
    EXPECT_TRUE(CaptionScriptText(CaptionStyle(), QStringLiteral("<b>"))
                    .contains(QStringLiteral(">&#60;b&#62;</FONT>")));
}

TEST(AlbumPagesTest, ThePreviewEntersWithTheAlbumsTransition) {
    struct Case {
        QString effect;
        int number;
        QString head;
    };
    // "No Album Effects", with number 23, writes no transition tag at all. Number 0 is a real
    // transition and must not be taken for none.
    const Case cases[] = {
        {QStringLiteral("No Album Effects"), 23,
         QStringLiteral("<html><head><title>Picture</title></head>")},
        {QStringLiteral("Box In Effect"), 0,
         QStringLiteral("<html><head><META http-equiv=\"Page-Enter\" "
                        "CONTENT=\"RevealTrans(Duration=3,Transition=0)\"><title>Picture</title>"
                        "</head>")},
        {QStringLiteral("Random Bars Vertical Effect"), 22,
         QStringLiteral("<html><head><META http-equiv=\"Page-Enter\" "
                        "CONTENT=\"RevealTrans(Duration=3,Transition=22)\"><title>Picture</title>"
                        "</head>")},
    };
    for (const Case& c : cases) {
        AlbumProject project;
        project.effectName = c.effect;
        project.effectNumber = c.number;
        project.color = QStringLiteral("navy");
        const QString page =
            PreviewPageText(project, PreviewPicture{kPath, true, QSize(300, 200)}, QString());
        // Compared as a whole, which also proves that an empty caption adds neither the style
        // block nor the script.
        EXPECT_EQ(page, c.head +
                            QStringLiteral("<body bgcolor=\"navy\" text=\"white\" link=\"white\" "
                                           "vlink=\"white\" alink=\"white\" scroll=\"no\" "
                                           "oncontextmenu=\"return false\">") +
                            PictureTagText(kPath, QSize(300, 200)) +
                            QStringLiteral("</body></html>"))
            << c.number;
    }
}

TEST(AlbumPagesTest, AMissingPictureIsNamedInWordsThatShowOnTheAlbumsColour) {
    AlbumProject project;
    project.color = QStringLiteral("navy");
    // Flag false and no size here, flag true with an empty size below: either way the page shows
    // the words in place of the picture.
    const QString page = PreviewPageText(project, PreviewPicture{kPath, false, QSize()}, QString());
    EXPECT_TRUE(page.contains(QStringLiteral("<font color=\"white\" size=\"5\" face=\"Verdana\"><b>"
                                             "Picture<p>Not Loaded</b></font>")));
    // The words change from white on navy to black on yellow so that they stay readable.
    project.color = QStringLiteral("yellow");
    EXPECT_TRUE(PreviewPageText(project, PreviewPicture{kPath, true, QSize()}, QString())
                    .contains(QStringLiteral("<font color=\"black\" size=\"5\"")));
}

TEST(AlbumPagesTest, ACaptionBringsItsStyleBlockAndScript) {
    AlbumProject project;
    project.style.background = QStringLiteral("yellow");
    const QString page =
        PreviewPageText(project, PreviewPicture{kPath, false, QSize()}, QStringLiteral("Hello"));
    // The caption's background colour is used for the border in the style block. It does not touch
    // the colour of the page, which is still the project's default.
    const qsizetype style = page.indexOf(QStringLiteral("<STYLE TYPE=\"text/css\">\n.menuh\t{\n"
                                                        "BORDER-COLOR : yellow ;\n"));
    const qsizetype missing = page.indexOf(PictureNotLoadedText(QStringLiteral("black")));
    const qsizetype script = page.indexOf(QStringLiteral("<SCRIPT"));
    // indexOf gives -1 for a text that is not found, so this check and the two after it prove that
    // all three parts are present as well as in order.
    EXPECT_GE(style, 0);
    EXPECT_GT(missing, style);
    EXPECT_GT(script, missing);
}

TEST(AlbumPagesTest, TheInformationPageNamesFileFolderAndLook) {
    struct Case {
        QString path;
        QString folder;
    };
    // Only the last folder is shown, not the whole path. A file directly on a drive shows the
    // drive, and an "&" in a folder's name is escaped for HTML.
    const Case cases[] = {
        {QStringLiteral("C:\\Pics\\Summer\\cat.jpg"), QStringLiteral("Summer")},
        {QStringLiteral("C:\\cat.jpg"), QStringLiteral("C:")},
        {QStringLiteral("D:\\a&b\\cat.jpg"), QStringLiteral("a&amp;b")},
    };
    for (const Case& c : cases) {
        const QString page =
            PictureInfoPageText(c.path, QStringLiteral("navy"), QStringLiteral("Box In Effect"));
        EXPECT_TRUE(page.contains(QStringLiteral("<b>Folder: <font color=\"black\">") + c.folder +
                                  QStringLiteral("</b></font><br>")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(
            QStringLiteral("<b>Album Effects: <font color=\"black\">Box In Effect</b></font>"
                           "</body></html>")));
    }
    // A path that ends in a backslash names the folder before it, or the drive if there is none.
    EXPECT_EQ(GetLastFolderName(QStringLiteral("C:\\")), QStringLiteral("C:"));
    EXPECT_EQ(GetLastFolderName(QStringLiteral("C:\\Pics\\")), QStringLiteral("Pics"));
}

// The preview names a picture by its path exactly, as the album will: an
// album made of "50% off.jpg" shows that picture, and a backslash's stand-in
// in a name stays part of that name.
TEST(AlbumPagesTest, PagesNameThePicturesFileExactly) {
    struct Case {
        const char* path;
        const char* src;
    } cases[] = {
        {"C:\\Pics\\50% off.jpg", "C:\\Pics\\50%25 off.jpg"},
        {"C:\\Pics #2\\a.jpg", "C:\\Pics %232\\a.jpg"},
        {"C:\\Pics\\..\xef\x81\x9c..\xef\x81\x9cx.jpg",
         "C:\\Pics\\..\xef\x81\x9c..\xef\x81\x9cx.jpg"},
        {"C:\\Pics\\..%5cx.jpg", "C:\\Pics\\..%255cx.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(
            PictureTagText(QString::fromUtf8(c.path), QSize(300, 200)),
            QStringLiteral("<center><img src=\"%1\"></center>").arg(QString::fromUtf8(c.src)));
    }
    // The refresh address of the effects page needs the same escaping, because the folder of the
    // preview may hold a "%" too.
    EXPECT_TRUE(EffectsPageText(QStringLiteral("C:\\100% W\\preview.htm"), QStringLiteral("teal"))
                    .contains(QStringLiteral("URL=C:\\100%25 W\\preview.htm\"")));
}

TEST(AlbumPagesTest, TheEffectsPageRefreshesToThePreview) {
    // The page is empty except for the album's colour and moves on to the preview after one
    // second.
    EXPECT_EQ(EffectsPageText(QStringLiteral("C:\\W\\preview.htm"), QStringLiteral("teal")),
              QStringLiteral("<html><head><META HTTP-EQUIV=\"Refresh\" Content=\"1; "
                             "URL=C:\\W\\preview.htm\"><title>2005</title></head><body "
                             "bgcolor=\"teal\" text=\"white\" link=\"white\" vlink=\"white\" "
                             "alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
                             "false\"></body></html>"));
}

} // namespace
