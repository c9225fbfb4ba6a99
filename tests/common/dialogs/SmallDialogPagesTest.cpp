/*
 * Compares the HTML that the small dialogs build as text, and the arithmetic that places a picture
 * on the screen. Short pages are compared whole, so a changed attribute or blank fails the test.
 * The long donation page is taken apart with regular expressions instead, form by form and field
 * by field. The screen cases run a picture's size through the fitting step and hand its result to
 * the centring step, so each expected rectangle covers both.
 */
#include "SmallDialogPages.h"

#include "ScreenFit.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(SmallDialogPagesTest, PreviewPagesAreWrittenAsTheDialogsShowThem) {
    // Body text and links are white on white, so words show through the colour of their own font
    // tag: black for the sentence, red for the picture number.
    EXPECT_EQ(
        SlideShowPreviewPage(8).toStdString(),
        "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
        "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
        "false\"><center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Rotate after: 8 "
        "seconds.</b></font><br></center></body></html>");
    EXPECT_EQ(PictureNavigationPreviewPage(12).toStdString(),
              "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
              "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
              "false\"><center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Go To Picture: "
              "<font color=\"red\">12</b></font><br></center></body></html>");
}

TEST(SmallDialogPagesTest, AnAnswerPageHoldsTheAnswerAndThePrintLink) {
    EXPECT_EQ(HelpWizardAnswerPage(HelpWizardAnswer(14)).toStdString(),
              "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
              "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
              "false\"><table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" "
              "cellspacing=\"2\"><tr><td><font color=\"black\" size=\"2\" face=\"Verdana\"><b>You "
              "can open any picture by selecting Edit, Open From File.</b></font></td></tr></table>"
              "<p><A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
              "face=\"Arial\"><b>Print</b></font></A></body></html>");
}

TEST(SmallDialogPagesTest, TheWizardAsksTwentyNineQuestionsAndEveryOneHasAnAnswer) {
    const auto& entries = HelpWizardEntries();
    // A fatal check, because front() and back() below may not be called on an empty table.
    ASSERT_EQ(entries.size(), 29u);
    EXPECT_EQ(entries.front().question.toStdString(),
              "How do I resize, rotate, edit and enhance my pictures?");
    EXPECT_EQ(entries.back().question.toStdString(),
              "How do I get Orvane bundled with my product?");
    // Streaming the question into the message tells which entry failed, as the loop has no index
    // to show.
    for (const HelpWizardEntry& entry : entries) {
        EXPECT_TRUE(entry.question.startsWith(QStringLiteral("How do I ")))
            << entry.question.toStdString();
        EXPECT_FALSE(entry.answerHtml.isEmpty()) << entry.question.toStdString();
    }
    // The project's own notices name its contacts in navy.
    EXPECT_TRUE(HelpWizardAnswer(25).contains(
        QStringLiteral("<font color=\"navy\">support@orvane.example</font>")));
    EXPECT_EQ(HelpWizardAnswer(26).toStdString(),
              "Get updates at: <font color=\"navy\">https://www.orvane.example/updates</font>");
    // A line break inside an answer is the page's own "<p>".
    EXPECT_TRUE(HelpWizardAnswer(9).contains(QStringLiteral("step by step.<p>If you have Orvane")));
}

TEST(SmallDialogPagesTest, AnIndexPastTheTableShowsTheLastAnswer) {
    // With 29 entries the last index is 28. 40 lies past the end and gets the same answer, while
    // 27 still gets its own, so the limit does not set in one entry early.
    EXPECT_EQ(HelpWizardAnswer(28), HelpWizardEntries().back().answerHtml);
    EXPECT_EQ(HelpWizardAnswer(40), HelpWizardEntries().back().answerHtml);
    EXPECT_EQ(HelpWizardAnswer(27), HelpWizardEntries()[27].answerHtml);
}

TEST(SmallDialogPagesTest, EveryDonationFormPostsItsFieldsInOrder) {
    const QString page = DonationPage();
    // The lazy (.*?) stops at the nearest </form>; a greedy one would take all the forms as a
    // single match. The dot does not match a line break, so this also counts on the page being one
    // line, which the next test checks.
    const QRegularExpression formPattern(
        QStringLiteral("<form action=\"([^\"]*)\" method=\"post\">(.*?)</form>"));
    // Picks out hidden inputs alone; the image button of the form is checked by its full tag
    // further down.
    const QRegularExpression fieldPattern(
        QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">"));
    struct Expected {
        const char* itemNumber;
        const char* amount;
    };
    // The item number is the amount in cents: 15.00 goes with 1500.
    const Expected expected[] = {
        {"1000", "10.00"}, {"1500", "15.00"}, {"2000", "20.00"}, {"2500", "25.00"}};
    int form = 0;
    for (auto match = formPattern.globalMatch(page); match.hasNext(); ++form) {
        const QRegularExpressionMatch found = match.next();
        // Stops the test before a fifth form could index past the four expected rows.
        ASSERT_LT(form, 4);
        EXPECT_EQ(found.captured(1), kDonationCheckoutAddress);
        // Fields are gathered as name=value in page order, so one comparison of lists catches a
        // wrong value, a changed order, and a missing or extra field.
        QStringList fields;
        for (auto field = fieldPattern.globalMatch(found.captured(2)); field.hasNext();) {
            const QRegularExpressionMatch f = field.next();
            fields << f.captured(1) + u'=' + f.captured(2);
        }
        const QStringList wanted = {
            QStringLiteral("cmd=_xclick"),
            QStringLiteral("business=") + kDonationAccount,
            QStringLiteral("item_name=Orvane 2005"),
            QStringLiteral("item_number=") + QLatin1String(expected[form].itemNumber),
            QStringLiteral("amount=") + QLatin1String(expected[form].amount),
            QStringLiteral("no_note=1"),
            QStringLiteral("currency_code=USD"),
            QStringLiteral("lc=US"),
        };
        EXPECT_EQ(fields, wanted);
        EXPECT_TRUE(found.captured(2).contains(
            QStringLiteral("<input type=\"image\" src=\"C:\\Program Files\\Orvane\\order.gif\" "
                           "align=\"absmiddle\" name=\"submit\" alt=\"Donate Now\">")));
        EXPECT_TRUE(found.captured(2).contains(
            QStringLiteral(" Donate $%1 (US) - support Orvane development and maintenance.")
                .arg(QLatin1String(expected[form].amount))));
    }
    // Without this count a page with too few forms, or none, would pass, since the loop would just
    // run fewer times.
    EXPECT_EQ(form, 4);
}

TEST(SmallDialogPagesTest, TheDonationPageNamesItsPicturesInTheProgramFolder) {
    const QString page = DonationPage();
    for (const char* picture : {"a1.jpg", "title.gif", "i1.gif", "i1b.gif", "i2.gif", "i2b.gif",
                                "rnddot.gif", "order.gif"}) {
        // The quotes are part of the text searched for, so the path must be a complete attribute
        // value: i1.gif is not satisfied by i1b.gif, nor by a longer path.
        EXPECT_TRUE(page.contains(QStringLiteral("\"C:\\Program Files\\Orvane\\") +
                                  QLatin1String(picture) + u'"'))
            << picture;
    }
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html><head><title>Orvane</title></head>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></html>")));
    EXPECT_FALSE(page.contains(u'\n'));
}

struct FitCase {
    QSize picture;
    QRect drawn;
};

TEST(ScreenFitTest, PicturesAreFittedAndCentredOnTheScreen) {
    const QSize screen(1024, 768);
    // A picture too large is scaled by its tighter side. 1000 by 2000 gets the height 768 and the
    // width 1000 * 768 / 2000 = 384, and starts at (1024 - 384) / 2 = 320. A smaller one keeps its
    // size: 640 by 480 starts at 192, 144. A size that is zero or negative on a side becomes 0 by
    // 0 at the screen's centre, 512, 384.
    const FitCase cases[] = {
        {{1600, 1200}, {0, 0, 1024, 768}},
        // Not taller than the screen, so the height drops from its own 500.
        {{2000, 500}, {0, 256, 1024, 256}},
        {{640, 480}, {192, 144, 640, 480}},
        {{1024, 768}, {0, 0, 1024, 768}},
        {{1000, 2000}, {320, 0, 384, 768}},
        {{0, 0}, {512, 384, 0, 0}},
        {{-5, 100}, {512, 384, 0, 0}},
        // Far wider or taller than the screen: a line of one pixel, never nothing.
        {{20000, 10}, {0, 383, 1024, 1}},
        {{10, 20000}, {511, 0, 1, 768}},
    };
    for (const FitCase& c : cases) {
        const QSize fitted = FitInsideScreen(c.picture, screen);
        EXPECT_EQ(CentreOnScreen(fitted, screen), c.drawn)
            << c.picture.width() << "x" << c.picture.height();
    }
}

} // namespace
