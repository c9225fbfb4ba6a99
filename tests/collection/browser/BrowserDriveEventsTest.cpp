/*
 * Feeds drive arrivals and removals to BrowserDriveEvents and checks what it asks the user, what
 * it has the browser do and which drives it remembers. A table of cases drives one parameterized
 * test: each row gives the starting state, the changes, the scripted answers and the expected log.
 * FakeBrowser stands in for the window; it writes questions and actions into one log, so their
 * order is checked along with their content. A separate test covers a drive that arrives while a
 * question is still open.
 */
#include "BrowserDriveEvents.h"

#include "BrowserMachine.h"
#include "RemovableMedia.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr quint32 D = 1u << 3;
constexpr quint32 E = 1u << 4;
constexpr quint32 F = 1u << 5;
constexpr quint32 G = 1u << 6;

using Asked = DriveEventBrowser::TransferAsked;

// The trailing blanks belong to the text; shortForm cuts off exactly five characters, the question
// mark and four blanks.
QString searchQuestion(const QString& root) {
    return QStringLiteral("Do you want to search for pictures on ") + root +
           QStringLiteral("?    ");
}
QString transferQuestion(const QString& from) {
    return QStringLiteral("Do you also want to transfer pictures to your computer?    \nFrom: ") +
           from + QStringLiteral("   ");
}
// Differs from transferQuestion only by the missing "also", which is how the log tells Cancel's
// question from the first one.
QString cancelQuestion(const QString& from) {
    return QStringLiteral("Do you want to transfer pictures to your computer?    \nFrom: ") + from +
           QStringLiteral("   ");
}

// A browser whose drives E: and F: hold pictures (in E:\DCIM and F:\Photos)
// and G: none. What it is asked and does is logged in short: "search? E:\"
// for the search question, "transfer? ..." for a new drive's transfer
// question, "again? ..." for Cancel's.
class FakeBrowser : public DriveEventBrowser {
public:
    QStringList log;
    // Used up from the front, one for each question.
    std::vector<bool> answers;
    QString searchRoot = QStringLiteral("D:\\");
    QString bookmark = QStringLiteral("D:\\Old");
    // Starts above zero, so a count of 0 can only come from a search that found nothing.
    int pictureCount = 1;
    // Runs at the first question, while its box would be open.
    std::function<void()> duringFirstQuestion;

    bool Ask(const QString& question) override {
        log << shortForm(question);
        // The exchange empties the member before the call, so a question asked from inside the
        // hook does not run it again.
        if (auto during = std::exchange(duringFirstQuestion, {}))
            during();
        // A question too many fails the test and counts as No; without this return, front() would
        // be called on an empty vector.
        if (answers.empty()) {
            ADD_FAILURE() << "unanswered: " << question.toStdString();
            return false;
        }
        const bool yes = answers.front();
        answers.erase(answers.begin());
        return yes;
    }
    // A question in short when its text is exactly the one expected, else
    // the whole text.
    QString shortForm(const QString& question) const {
        const QString root = question.mid(38).left(question.size() - 38 - 5);
        if (question == searchQuestion(root))
            return QStringLiteral("search? ") + root;
        // Matches only the current bookmark, so a transfer question naming another folder is
        // logged in full and fails the comparison with the expected log.
        if (question == transferQuestion(bookmark))
            return QStringLiteral("transfer? ") + bookmark;
        // Here the folder is read out of the text itself, minus the three closing blanks, so the
        // log shows whichever folder Cancel asked about.
        QString from = question.section(QStringLiteral("From: "), 1);
        from.chop(3);
        if (question == cancelQuestion(from))
            return QStringLiteral("again? ") + from;
        return question;
    }
    void SearchDrive(const QString& root) override {
        log << QStringLiteral("search ") + root;
        static const QMap<QString, QString> found{{"E:\\", "E:\\DCIM"}, {"F:\\", "F:\\Photos"}};
        pictureCount = found.contains(root) ? 2 : 0;
        if (found.contains(root)) {
            searchRoot = root;
            bookmark = found.value(root);
        }
    }
    int PictureCount() const override { return pictureCount; }
    QString Bookmark() const override { return bookmark; }
    QString SearchRoot() const override { return searchRoot; }
    void ReportDriveGone(const QString& root) override { log << QStringLiteral("gone ") + root; }
    void SearchChosenFolder() override { log << QStringLiteral("choose"); }
    void TransferPictures(const QString& source, Asked asked) override {
        log << QStringLiteral("transfer ") + source +
                   (asked == Asked::ForNewDrive ? QStringLiteral(" for new drive")
                                                : QStringLiteral(" at cancel"));
    }
};

struct Step {
    DriveChange change;
    // May hold several drives, which then reach the browser in a single change.
    quint32 mask;
    BrowserActivity activity = BrowserActivity::Idle;
};

struct Case {
    const char* name;
    QStringList knownBefore;
    const char* searchRoot;
    std::vector<Step> steps;
    // The browser is idle again after the steps.
    bool idleAfter;
    // Cancel is pressed after that.
    bool cancel;
    // In the order the questions come. Too few or too many fail the case, so the number of
    // questions is checked as well.
    std::vector<bool> answers;
    QStringList log;
    QStringList knownAfter;
    // The folder of a transfer question answered No that Cancel did not settle.
    const char* pending;
};

constexpr auto Arrived = DriveChange::Arrived;
constexpr auto Gone = DriveChange::Gone;
constexpr auto Busy = BrowserActivity::Busy;
constexpr auto Burning = BrowserActivity::Burning;

// One case a row, as the fields above read.
// clang-format off
const Case kCases[] = {
    {"ANewCardIsSearchedAndItsFirstFolderTransferred",
     {}, "D:\\", {{Arrived, E}}, false, false, {true, true},
     {"search? E:\\", "search E:\\", "transfer? E:\\DCIM", "transfer E:\\DCIM for new drive"},
     {"E:\\"}, ""},
    {"NoToTheSearchAsksNothingMore",
     {}, "D:\\", {{Arrived, E}}, false, false, {false}, {"search? E:\\"}, {"E:\\"}, ""},
    {"ACardWithoutPicturesIsNotOfferedForATransfer",
     {}, "D:\\", {{Arrived, G}}, false, false, {true}, {"search? G:\\", "search G:\\"}, {"G:\\"},
     ""},
    {"AKnownDriveIsNotAskedAbout",
     {"E:\\"}, "D:\\", {{Arrived, E}}, false, false, {}, {}, {"E:\\"}, ""},
    {"ASecondCardIsAskedAboutAlone",
     {"E:\\"}, "D:\\", {{Arrived, E | F}}, false, false, {false}, {"search? F:\\"},
     {"E:\\", "F:\\"}, ""},
    {"TwoCardsAtOnceAreEachAskedAbout",
     {}, "D:\\", {{Arrived, E | F}}, false, false, {false, false},
     {"search? E:\\", "search? F:\\"}, {"E:\\", "F:\\"}, ""},
    {"ACardRemovedAndInsertedAgainIsAskedAboutAgain",
     {"E:\\"}, "D:\\", {{Gone, E}, {Arrived, E}}, false, false, {false}, {"search? E:\\"},
     {"E:\\"}, ""},
    {"NoToTheTransferPutsItAgainAtCancel",
     {}, "D:\\", {{Arrived, E}}, false, true, {true, false, true},
     {"search? E:\\", "search E:\\", "transfer? E:\\DCIM", "again? E:\\DCIM",
      "transfer E:\\DCIM at cancel"},
     {"E:\\"}, ""},
    {"NoAtCancelLeavesTheTransferUnsettled",
     {}, "D:\\", {{Arrived, E}}, false, true, {true, false, false},
     {"search? E:\\", "search E:\\", "transfer? E:\\DCIM", "again? E:\\DCIM"}, {"E:\\"},
     "E:\\DCIM"},
    {"ALaterCardReplacesThePutOffTransfer",
     {}, "D:\\", {{Arrived, E}, {Arrived, F}}, false, true, {true, false, true, false, true},
     {"search? E:\\", "search E:\\", "transfer? E:\\DCIM", "search? F:\\", "search F:\\",
      "transfer? F:\\Photos", "again? F:\\Photos", "transfer F:\\Photos at cancel"},
     {"E:\\", "F:\\"}, ""},
    {"CancelAsksNothingWithoutAPutOffTransfer",
     {}, "D:\\", {{Arrived, E}}, false, true, {false}, {"search? E:\\"}, {"E:\\"}, ""},
    {"WhileBurningACardIsOnlyRecorded",
     {}, "D:\\", {{Arrived, E, Burning}}, true, true, {}, {}, {"E:\\"}, ""},
    {"WhileBurningTheSearchRootsDriveGoesWithoutAWord",
     {"E:\\"}, "E:\\", {{Gone, E, Burning}}, true, false, {}, {}, {}, ""},
    {"WhileBusyTheQuestionWaits",
     {}, "D:\\", {{Arrived, E, Busy}}, false, false, {}, {}, {"E:\\"}, ""},
    {"TheQuestionThatWaitedIsAskedOnceIdle",
     {}, "D:\\", {{Arrived, E, Busy}}, true, false, {true, true},
     {"search? E:\\", "search E:\\", "transfer? E:\\DCIM", "transfer E:\\DCIM for new drive"},
     {"E:\\"}, ""},
    {"ACardThatWentAgainWhileBusyIsNotOffered",
     {}, "D:\\", {{Arrived, E, Busy}, {Gone, E, Busy}}, true, false, {}, {}, {}, ""},
    {"TheSearchRootsDriveGoing",
     {"E:\\", "F:\\"}, "E:\\", {{Gone, E}}, false, false, {}, {"gone E:\\", "choose"},
     {"F:\\"}, ""},
    {"ASearchRootBelowTheDrivesRootIsNotReported",
     {"E:\\"}, "E:\\Photos", {{Gone, E}}, false, false, {}, {}, {}, ""},
    {"AnotherDriveGoingSaysNothing",
     {"E:\\", "F:\\"}, "E:\\", {{Gone, F}}, false, false, {}, {}, {"E:\\"}, ""},
    {"ASearchRootDriveNeverSeenArrivingIsReportedToo",
     {}, "D:\\", {{Gone, D | E}}, false, false, {}, {"gone D:\\", "choose"}, {}, ""},
    {"TheSearchRootsLossIsReportedOnceIdle",
     {"E:\\"}, "E:\\", {{Gone, E, Busy}}, true, false, {}, {"gone E:\\", "choose"}, {}, ""},
    {"ASearchRootWhoseDriveCameBackIsNotReported",
     {"E:\\"}, "E:\\", {{Gone, E, Busy}, {Arrived, E, Busy}}, true, false, {false},
     {"search? E:\\"}, {"E:\\"}, ""},
};
// clang-format on

class BrowserDriveEventsTest : public ::testing::TestWithParam<Case> {};

TEST_P(BrowserDriveEventsTest, AsksAndDoes) {
    const Case& c = GetParam();
    KnownDrives known;
    known.merge(c.knownBefore);
    // Works on the KnownDrives object passed in, which is why the test can compare known
    // afterwards.
    BrowserDriveEvents events(known);
    FakeBrowser browser;
    browser.searchRoot = QString::fromLatin1(c.searchRoot);
    browser.answers = c.answers;
    for (const Step& step : c.steps)
        events.OnDrivesChanged(step.change, driveRootsFromMask(step.mask), step.activity, browser);
    // Idle comes before Cancel, so questions held back while busy are settled before a put-off
    // transfer is asked about again.
    if (c.idleAfter)
        events.OnIdle(browser);
    if (c.cancel)
        events.AskPendingTransfer(browser);
    // With the answers yes, no, yes for E:\, the drive is searched, the transfer is refused, and
    // Cancel asks again and starts it, so the log ends in "transfer E:\DCIM at cancel".
    EXPECT_EQ(browser.log, c.log);
    EXPECT_EQ(known.roots(), c.knownAfter);
    EXPECT_TRUE(browser.answers.empty()) << browser.answers.size() << " answers left";
    EXPECT_EQ(events.pendingTransferSource(), QString::fromLatin1(c.pending));
    // Settled must agree with the pending folder: true exactly when the row's last field is empty.
    EXPECT_EQ(events.transferSettled(), *c.pending == '\0');
    // Checked only after OnIdle, since a case that ends while busy may rightly still hold a
    // question.
    if (c.idleAfter) {
        EXPECT_FALSE(events.hasWaitingQuestions());
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, BrowserDriveEventsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrowserDriveEventsQuestionsTest, ACardInsertedWhileAQuestionIsOpenWaitsForIt) {
    KnownDrives known;
    BrowserDriveEvents events(known);
    FakeBrowser browser;
    browser.answers = {false, false};
    browser.duringFirstQuestion = [&] {
        events.OnDrivesChanged(Arrived, {"F:\\"}, BrowserActivity::Idle, browser);
        EXPECT_EQ(browser.log, QStringList{"search? E:\\"});
    };
    events.OnDrivesChanged(Arrived, {"E:\\"}, BrowserActivity::Idle, browser);
    EXPECT_EQ(browser.log, (QStringList{"search? E:\\", "search? F:\\"}));
}

} // namespace
