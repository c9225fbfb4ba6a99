#include "web/PageStack.h"

#include "FakePageView.h"
#include "TestWait.h"
#include "web/PageView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace host::web;

namespace {

// A page view that does what the stack asks only when the test says so, and
// remembers what it was asked.
class ScriptedView : public PageView {
public:
    explicit ScriptedView(QWidget* parent) : PageView(parent) {}

    void navigate(const QString& address) override {
        navigated << address;
        busy = true;
    }
    bool isBusy() const override { return busy; }
    QString location() const override { return navigated.isEmpty() ? QString() : navigated.last(); }
    PrintStart printWithPrompt() override {
        isPrinting = true;
        return PrintStart::Started;
    }
    bool printing() const override { return isPrinting; }
    void setPageBackground(const QColor&) override {}
    void setPlaysTransitions(bool) override {}
    void preparePage(const QUrl& address, const QByteArray&) override {
        prepared << address;
        isPreparing = true;
    }
    bool preparing() const override { return isPreparing; }
    void awaitPaint(int token, int) override { paintTokens.push_back(token); }

    // The page asked for has loaded and, when the stack waits for that,
    // drawn its pictures.
    void finishLoad() {
        busy = false;
        drawIfAsked([this] { Q_EMIT loadingFinished(true); });
    }
    void finishPreparing() {
        isPreparing = false;
        drawIfAsked([this] { Q_EMIT preparedPageReady(true); });
    }
    void finishPrinting() {
        isPrinting = false;
        Q_EMIT printingFinished(true);
    }

    // Reports the page drawn when the stack asked for that in answer to the
    // report.
    void drawIfAsked(const std::function<void()>& report) {
        const size_t waits = paintTokens.size();
        report();
        if (paintTokens.size() > waits)
            Q_EMIT pagePainted(paintTokens.back(), QRect(), QColor());
    }

    QStringList navigated;
    QList<QUrl> prepared;
    std::vector<int> paintTokens;
    bool busy = false;
    bool isPreparing = false;
    bool isPrinting = false;
};

const QString kPage = QStringLiteral("C:\\Albums\\page.htm");
const QString kNext = QStringLiteral("C:\\Albums\\next.htm");
const QString kPageText = QStringLiteral("<html><body>next</body></html>");

class PageStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPageViewFactory([this](QWidget* parent) {
            auto* view = new ScriptedView(parent);
            made.push_back(view);
            return view;
        });
    }
    void TearDown() override { choosePageViewForTests(); }

    // What the stack does a moment after a step (the spare view, the views
    // that gave way) done.
    static void settle() {
        waitFor([] { return false; }, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScriptedView* front(PageStack& stack) { return static_cast<ScriptedView*>(stack.front()); }

    std::vector<QPointer<ScriptedView>> made;
};

TEST_F(PageStackTest, APageNotToldLoadsInAViewThatHasShownNoneAndThePreparedOneIsPreparedAgain) {
    PageStack stack;
    stack.navigate(kPage);
    ScriptedView* first = front(stack);
    first->finishLoad();
    stack.prepare(kNext, kPageText);
    settle();
    ASSERT_EQ(made.size(), 3u); // in front, beneath, and the spare
    QPointer<ScriptedView> preparing = made[1];
    QPointer<ScriptedView> spare = made[2];
    ASSERT_EQ(preparing->prepared.size(), 1);
    EXPECT_TRUE(spare->navigated.isEmpty());

    // A jump while the next page is still being got ready: the spare view
    // loads it, the page in front stays, the preparing view stops drawing
    // and is gone once the new page shows.
    stack.navigate(kPage);
    stack.prepare(kNext, kPageText); // what the window asks for after a step
    EXPECT_EQ(spare->navigated, QStringList{kPage});
    EXPECT_EQ(stack.front(), first);
    settle();
    ASSERT_FALSE(preparing.isNull());
    EXPECT_TRUE(preparing->isHidden());
    preparing->finishPreparing(); // too late: nothing changes places
    EXPECT_EQ(stack.front(), first);

    spare->finishLoad();
    EXPECT_EQ(stack.front(), spare.data());
    // The page that was in front now gets the next page ready, and a new
    // spare is made for the next jump.
    ASSERT_EQ(first->prepared.size(), 1);
    EXPECT_EQ(first->prepared.last().toString(), QStringLiteral("c:/Albums/next.htm"));
    settle();
    EXPECT_TRUE(preparing.isNull());
    ASSERT_EQ(made.size(), 4u);
    EXPECT_TRUE(made[3]->navigated.isEmpty());
    EXPECT_FALSE(stack.isBusy());
}

TEST_F(PageStackTest, PagesAskedForInARowShowTheLastOne) {
    PageStack stack;
    stack.navigate(kPage);
    front(stack)->finishLoad();
    stack.prepare(kNext, kPageText);
    settle();
    QPointer<ScriptedView> spare = made[2];
    const QString other = QStringLiteral("C:\\Albums\\other.htm");
    stack.navigate(kPage);
    stack.navigate(other);
    // No spare is left for the second: the view beneath takes it instead.
    EXPECT_EQ(spare->navigated, (QStringList{kPage, other}));
    spare->finishLoad();
    EXPECT_EQ(stack.front(), spare.data());
    EXPECT_EQ(stack.location(), other);
}

TEST_F(PageStackTest, AViewLeftWhilePrintingFinishesItsPrinting) {
    PageStack stack;
    stack.navigate(kPage);
    QPointer<ScriptedView> first = front(stack);
    first->finishLoad();
    stack.prepare(kNext, kPageText);
    settle();
    int printed = 0;
    QObject::connect(&stack, &PageStack::printingFinished, [&](bool ok) { printed += ok; });
    first->printWithPrompt();
    // Another page shows; the printing one is beneath now, and leaves with
    // the next page not told in advance.
    QPointer<ScriptedView> spare = made[2];
    stack.navigate(kPage);
    spare->finishLoad();
    settle();
    stack.navigate(kPage);
    settle();
    ASSERT_FALSE(first.isNull());
    first->finishPrinting();
    EXPECT_EQ(printed, 1);
    settle();
    EXPECT_TRUE(first.isNull());
}

} // namespace
