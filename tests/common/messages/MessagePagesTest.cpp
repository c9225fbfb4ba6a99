/*
 * Compares the HTML text of the message, help and failed-resize pages with whole expected strings,
 * so a change in markup, attribute order or letter case shows up as a failure. The first two tests
 * pin the escaping rules for plain text and for page references. The page tests then show where
 * escaping applies: file names in the failed-resize list are escaped, while message and help texts
 * go in as markup.
 */
#include "MessagePages.h"

#include "HtmlEscape.h"

#include <gtest/gtest.h>

namespace {

// The message and help pages open with these two pieces. The failed-resize page has the same head
// but its own body tag, with scroll="yes", so its tests spell that tag out.
const char kHead[] = "<html><HEAD><TITLE></TITLE></HEAD>";
const char kBody[] =
    "<body bgcolor=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
    "oncontextmenu=\"return false\">";

} // namespace

TEST(HtmlEscapeTest, EscapesTheFiveCharactersThatCanBreakOutOfTextOrAttribute) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The ampersand must not be replaced after the other characters: "<" would become "&lt;" and
    // then "&amp;lt;". In the last case the literal is split after each \xbc and \xbe because the
    // following "b" is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"", ""},
        {"Beach 2005.jpg", "Beach 2005.jpg"},
        {"Tom & Ann.jpg", "Tom &amp; Ann.jpg"},
        {"<script>alert(1)</script>.jpg", "&lt;script&gt;alert(1)&lt;/script&gt;.jpg"},
        {"\"onload='x'.jpg", "&quot;onload=&#39;x&#39;.jpg"},
        // Already escaped text is escaped again: the helper takes plain text only.
        {"&amp;", "&amp;amp;"},
        {"Caf\xc3\xa9 <1>", "Caf\xc3\xa9 &lt;1&gt;"},
        // A name the file layer gives with stand-ins (U+F03C, U+F03E) is shown
        // with its real characters, which are then escaped.
        {"\xef\x80\xbc"
         "b\xef\x80\xbe"
         "bold.jpg",
         "&lt;b&gt;bold.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlEscape(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
}

TEST(HtmlEscapeTest, PageReferencesKeepTheFileLayersNamesAndEscapePercentAndHash) {
    struct Case {
        const char* path;
        const char* text;
    };
    // A literal "%20" in a name becomes "%2520", which decodes back to "%20" and not to a space.
    // Escaping "#" before "%" would fail here, since "%23" would turn into "%2523". Unlike
    // HtmlEscape, this helper leaves U+F03C as it is, so the reference still names the same file.
    const Case cases[] = {
        {"C:\\Pics\\beach.jpg", "C:\\Pics\\beach.jpg"},
        {"C:\\Pics #2\\100%20%.jpg", "C:\\Pics %232\\100%2520%25.jpg"},
        {"C:\\Tom & Ann's.jpg", "C:\\Tom &amp; Ann&#39;s.jpg"},
        {"C:\\\xef\x80\xbc"
         "b.jpg",
         "C:\\\xef\x80\xbc"
         "b.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageUrlText(QString::fromUtf8(c.path)), QString::fromUtf8(c.text)) << c.path;
}

TEST(MessagePagesTest, MessagePageKeepsTheProgramsOwnMarkup) {
    // The <p> comes through unescaped, so a file name has to pass through HtmlEscape before it is
    // put into a message.
    EXPECT_EQ(
        MessagePageText(QStringLiteral("Picture saved.<p>Please try again.")),
        QString::fromLatin1(kHead) + QString::fromLatin1(kBody) +
            QStringLiteral("<center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>"
                           "Picture saved.<p>Please try again.</b></font></center></body></html>"));
}

TEST(MessagePagesTest, HelpPageHasTitleColouredParagraphsAndThePrintLink) {
    // Each pair is a colour and a text that may hold markup, such as the <br> here. The paragraphs
    // keep their order, and the print link follows the last one.
    const QString page =
        HelpPageText(QStringLiteral("Picture Keywords"),
                     {{QStringLiteral("black"), QStringLiteral("Type a keyword.<br>Then Add.")},
                      {QStringLiteral("red"), QStringLiteral("To remove a keyword: select it.")}});
    EXPECT_EQ(
        page,
        QString::fromLatin1(kHead) + QString::fromLatin1(kBody) +
            QStringLiteral(
                "<font color=\"navy\" size=\"5\" face=\"Verdana\"><b><u>Picture Keywords</u></b>"
                "</font><p>"
                "<font color=\"black\" size=\"4\" face=\"Arial\"><b>Type a keyword.<br>Then Add."
                "</b></font><p>"
                "<font color=\"red\" size=\"4\" face=\"Arial\"><b>To remove a keyword: select it."
                "</b></font><p>"
                "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
                "face=\"Arial\"><b>Print Help</b></font></A><p><br></body></html>"));
}

TEST(MessagePagesTest, HelpPageTextsWithPercentSignsStayAsTheyAre) {
    // A format-style substitution would eat "%1" in a help text.
    const QString page = HelpPageText(QStringLiteral("100%"),
                                      {{QStringLiteral("black"), QStringLiteral("%1 of %2")}});
    EXPECT_TRUE(page.contains(QStringLiteral("<u>100%</u>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<b>%1 of %2</b>")));
}

TEST(MessagePagesTest, FailedResizeListScrollsAndEscapesTheNames) {
    // The second name holds all five special characters and comes out as
    // "&lt;b&gt;&amp;&quot;&#39;.png", one line per name.
    EXPECT_EQ(
        FailedResizePageText({QStringLiteral("C:\\Pics\\a.jpg"), QStringLiteral("<b>&\"'.png")}),
        QStringLiteral(
            "<html><HEAD><TITLE></TITLE></HEAD>"
            "<body bgcolor=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"yes\" "
            "oncontextmenu=\"return false\">"
            "<font color=\"black\" size=\"2\" face=\"Verdana\"><b>C:\\Pics\\a.jpg</b></font><br>"
            "<font color=\"black\" size=\"2\" face=\"Verdana\"><b>&lt;b&gt;&amp;&quot;&#39;.png"
            "</b></font><br></body></html>"));
    // An empty list still gives a complete page, with nothing between the body tags.
    EXPECT_EQ(FailedResizePageText({}),
              QString::fromLatin1(kHead) +
                  QStringLiteral("<body bgcolor=\"white\" link=\"white\" vlink=\"white\" "
                                 "alink=\"white\" scroll=\"yes\" oncontextmenu=\"return "
                                 "false\"></body></html>"));
}
