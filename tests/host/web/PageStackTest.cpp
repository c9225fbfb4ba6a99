#include "web/PageStack.h"

#include "FakePageView.h"
#include "TestMachine.h"
#include "TestWait.h"
#include "web/PageView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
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
            Q_EMIT pagePainted(paintTokens.back(), QRect(), QColor(),
                               host::web::PictureShown::Untold);
    }

    QStringList navigated;
    QList<QUrl> prepared;
    std::vector<int> paintTokens;
    bool busy = false;
    bool isPreparing = false;
    bool isPrinting = false;
};

// Lets the stack do what it leaves until the page that shows is on the
// screen (the spare view made, the views that gave way taken down, the next
// page got ready after the first): it waits a set time for that, on timers
// of its own, which go off before the test's longer one.
void settle() {
    ASSERT_TRUE(outlastTimers(400));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

    ScriptedView* front(PageStack& stack) { return static_cast<ScriptedView*>(stack.front()); }

    std::vector<QPointer<ScriptedView>> made;
};

TEST_F(PageStackTest, APageNotToldLoadsInAViewThatHasShownNoneAndThePreparedOneIsPreparedAgain) {
    PageStack stack;
    stack.navigate(kPage);
    ScriptedView* first = front(stack);
    first->finishLoad();
    stack.prepare(kNext, {kPageText});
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
    stack.prepare(kNext, {kPageText}); // what the window asks for after a step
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

// The window tells the pages that follow as soon as it has asked for the
// first one, which is still loading: nothing else is made or drawn until it
// has shown.
TEST_F(PageStackTest, TheFirstPageLoadsAloneUntilItHasShown) {
    PageStack stack;
    stack.navigate(kPage);
    stack.prepare(kNext, {kPageText});
    settle();
    EXPECT_EQ(made.size(), 1u);

    front(stack)->finishLoad();
    settle();
    ASSERT_EQ(made.size(), 3u); // beneath, getting the next page ready, and the spare
    EXPECT_EQ(made[1]->prepared.size(), 1);
    EXPECT_TRUE(made[2]->navigated.isEmpty());
}

TEST_F(PageStackTest, PagesAskedForInARowShowTheLastOne) {
    PageStack stack;
    stack.navigate(kPage);
    front(stack)->finishLoad();
    stack.prepare(kNext, {kPageText});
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
    stack.prepare(kNext, {kPageText});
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

// Steps through pages the program writes to one address, each told in
// advance, as the viewer does.
class PageStackStepTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        setPageViewFactory([this](QWidget* parent) {
            auto* view = new ScriptedView(parent);
            made.push_back(view);
            return view;
        });
        stack = std::make_unique<PageStack>();
        address = writeFile(QStringLiteral("C:\\Albums\\page.htm"), page('A'));
        stack->navigate(address);
        front()->finishLoad();
    }
    void TearDown() override {
        stack.reset();
        choosePageViewForTests();
        MachineTest::TearDown();
    }

    static QByteArray page(char name) {
        return QByteArray("<html><body>") + name + "</body></html>";
    }
    // The window writes the page and asks for it.
    void show(char name) {
        writeFile(QStringLiteral("C:\\Albums\\page.htm"), page(name));
        stack->navigate(address);
    }
    // Tells the pages that come next and lets every view beneath get its
    // page ready, one after another.
    void tell(const QByteArray& names) {
        QStringList texts;
        for (const char name : names)
            texts << QString::fromLatin1(page(name));
        stack->prepare(address, texts);
        for (bool more = true; more;) {
            more = false;
            for (ScriptedView* view : live()) {
                if (view->isPreparing) {
                    view->finishPreparing();
                    more = true;
                }
            }
        }
        settle();
    }
    std::vector<ScriptedView*> live() const {
        std::vector<ScriptedView*> views;
        for (const QPointer<ScriptedView>& view : made) {
            if (view)
                views.push_back(view.data());
        }
        return views;
    }
    // How often each view was asked to load or get a page ready.
    std::vector<qsizetype> asked() const {
        std::vector<qsizetype> counts;
        for (ScriptedView* view : live())
            counts.push_back(view->navigated.size() + view->prepared.size());
        return counts;
    }
    ScriptedView* front() { return static_cast<ScriptedView*>(stack->front()); }

    std::vector<QPointer<ScriptedView>> made;
    std::unique_ptr<PageStack> stack;
    QString address;
};

TEST_F(PageStackStepTest, AStepBackShowsThePageLeftWithoutALoad) {
    tell("B");
    int shownAtOnce = 0;
    QObject::connect(stack.get(), &PageStack::loadingFinished, [&](bool ok) { shownAtOnce += ok; });
    show('B');
    EXPECT_EQ(shownAtOnce, 1);
    tell("CA");
    show('C');
    ScriptedView* atC = front();
    tell("DB");
    const std::vector<qsizetype> before = asked();
    int finished = 0;
    QObject::connect(stack.get(), &PageStack::loadingFinished, [&](bool ok) { finished += ok; });

    show('B');
    EXPECT_EQ(finished, 1); // at once
    EXPECT_EQ(asked(), before) << "no view loaded or got a page ready for the step back";
    EXPECT_NE(front(), atC);

    // And forth again: the page just left waits beneath as well.
    tell("AC");
    show('C');
    EXPECT_EQ(front(), atC);
    EXPECT_EQ(finished, 2);
}

TEST_F(PageStackStepTest, StepsOneWayKeepTheViewsTheyNeedAndNoMore) {
    // In front, the two told pages beneath and the spare for a jump; a
    // view whose page is no longer told gets the next one ready.
    tell("B");
    const char* names = "ABCDEFGH";
    for (int i = 1; i < 7; ++i) {
        show(names[i]);
        tell(QByteArray{names[i + 1], names[i - 1]});
        EXPECT_LE(live().size(), 4u) << "at " << names[i];
    }
    EXPECT_LE(made.size(), 5u) << "views are made again and again";
    // A jump leaves both behind.
    show('A');
    tell("B");
    std::vector<ScriptedView*> loading;
    for (ScriptedView* view : live()) {
        if (view->busy)
            loading.push_back(view);
    }
    ASSERT_EQ(loading.size(), 1u);
    loading[0]->finishLoad();
    tell("B");
    EXPECT_EQ(front(), loading[0]);
    EXPECT_LE(live().size(), 3u);
}

} // namespace
