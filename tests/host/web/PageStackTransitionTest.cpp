// The stack's reveal transitions, on the tests' stand-in page view: what the
// new page is revealed over is what the user saw at the key, and what it
// gives way to is the page beneath.

#include "TestMachine.h"
#include "TestWait.h"
#include "web/PageStack.h"
#include "web/PageView.h"
#include "web/TransitionOverlay.h"
#include "web/ViewSnapshot.h"

#include <QAnimationDriver>
#include <QScreen>
#include <QSignalSpy>

using host::web::PageStack;
using host::web::PageView;
using host::web::TransitionOverlay;
using host::web::ViewSnapshot;

namespace {

const QColor kRed(220, 30, 30);
const QColor kGreen(30, 180, 60);
const QColor kBlue(40, 60, 210);

// Holds the reveals where the test puts them: while it is installed, an
// animation moves on only as far as the test moves its clock.
class HeldAnimations : public QAnimationDriver {
public:
    HeldAnimations() { install(); }
    ~HeldAnimations() override { uninstall(); }
    qint64 elapsed() const override { return elapsed_; }

    // The toolkit takes up an animation started on the loop's next turns,
    // after a call queued now.
    bool takeUp() {
        QObject context;
        bool turned = false;
        QMetaObject::invokeMethod(
            &context, [&turned] { turned = true; }, Qt::QueuedConnection);
        return waitFor([&] { return turned && isRunning(); }, 10000);
    }
    void moveOn(int milliseconds) {
        elapsed_ += milliseconds;
        advance();
    }

private:
    qint64 elapsed_ = 0;
};

// The stand-in view shows no page; its colour stands for the page it shows.
void showAs(QWidget* view, const QColor& colour) {
    QPalette colours = view->palette();
    colours.setColor(QPalette::Window, colour);
    view->setPalette(colours);
    view->setAutoFillBackground(true);
    view->update();
}

QByteArray revealedPage(const char* body) {
    return QByteArray("<html><head><META http-equiv=\"Page-Enter\" "
                      "CONTENT=\"RevealTrans(Duration=2,Transition=3)\"></head><body>") +
           body + "</body></html>";
}

// The reveal under way or waiting for its page, and what it shows of the
// page before.
TransitionOverlay* playing(const PageStack& stack) {
    for (TransitionOverlay* overlay : stack.findChildren<TransitionOverlay*>()) {
        if (!overlay->isHidden())
            return overlay;
    }
    return nullptr;
}

QColor previousAt(const PageStack& stack, const QPoint& point) {
    TransitionOverlay* overlay = playing(stack);
    return overlay ? overlay->grab().toImage().pixelColor(point) : QColor();
}

class PageStackTransitionTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        stack_ = std::make_unique<PageStack>();
        stack_->resize(200, 150);
        stack_->show();
        const QString first =
            writeFile(QStringLiteral("C:\\Pages\\first.htm"), "<html><body>first</body></html>");
        QSignalSpy finished(stack_.get(), &PageStack::loadingFinished);
        stack_->navigate(first);
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000));
        showAs(stack_->front(), kRed);
    }
    void TearDown() override {
        stack_.reset();
        MachineTest::TearDown();
    }

    // Tells the stack of a page with a reveal and waits until a view beneath
    // has drawn it, ready to change places.
    QString prepare(const char* name) {
        const QByteArray page = revealedPage(name);
        const QString address =
            writeFile(QStringLiteral("C:\\Pages\\%1.htm").arg(QLatin1String(name)), page);
        stack_->prepare(address, {QString::fromUtf8(page)});
        PageView* beneath = nullptr;
        for (PageView* view : stack_->findChildren<PageView*>()) {
            if (view->preparing())
                beneath = view;
        }
        EXPECT_NE(beneath, nullptr) << name;
        if (beneath) {
            QSignalSpy drawn(beneath, &PageView::pagePainted);
            EXPECT_TRUE(waitFor([&] { return !drawn.isEmpty(); }, 10000)) << name;
        }
        return address;
    }
    // The page in front as it shows, taken ahead for the next reveal.
    const ViewSnapshot& frontPicture() const { return *stack_->findChild<ViewSnapshot*>(); }

    std::unique_ptr<PageStack> stack_;
};

} // namespace

TEST_F(PageStackTransitionTest, TheRevealIsOverThePageInFrontAsItShowsAtTheKey) {
    const QString second = prepare("second");
    // The page in front changes after it stood still long enough to be
    // grabbed ahead.
    ASSERT_TRUE(waitFor([&] { return frontPicture().ready(); }, 10000));
    showAs(stack_->front(), kGreen);
    ASSERT_TRUE(waitFor([&] { return !frontPicture().ready(); }, 10000));
    stack_->navigate(second);
    ASSERT_TRUE(playing(*stack_));
    EXPECT_EQ(previousAt(*stack_, {100, 75}), kGreen);
    EXPECT_EQ(previousAt(*stack_, {0, 0}), kGreen);

    // Unchanged since: the page that stood still is what the next reveal
    // covers, once the one before has run.
    ASSERT_TRUE(waitFor([&] { return !playing(*stack_); }, 5000));
    showAs(stack_->front(), kBlue);
    const QString third = prepare("third");
    ASSERT_TRUE(waitFor([&] { return frontPicture().ready(); }, 10000));
    stack_->navigate(third);
    EXPECT_EQ(previousAt(*stack_, {100, 75}), kBlue);
}

TEST_F(PageStackTransitionTest, ARevealStillPlayingIsPartOfWhatTheNextOneCovers) {
    HeldAnimations animations;
    const QString second = prepare("second");
    stack_->navigate(second);
    showAs(stack_->front(), kGreen);
    ASSERT_TRUE(playing(*stack_));
    // Half way through the circle grows out of the middle: the second page
    // shows there, the first still in the corners.
    ASSERT_TRUE(animations.takeUp());
    animations.moveOn(984);
    const QString third = prepare("third");
    ASSERT_TRUE(playing(*stack_));
    stack_->navigate(third);
    EXPECT_EQ(previousAt(*stack_, {100, 75}), kGreen);
    EXPECT_EQ(previousAt(*stack_, {1, 1}), kRed);
}

// Drawn in software, the page is painted by the view's innermost widget,
// which covers the view: where the reveal has reached, the window's own
// picture shows that widget, not the old page left behind.
TEST(TransitionOverlayTest, TheRevealShowsTheInnermostWidgetOfTheViewBeneath) {
    HeldAnimations animations;
    QWidget window;
    window.resize(200, 150);
    auto* view = new QWidget(&window);
    view->setGeometry(window.rect());
    auto* page = new QWidget(view);
    page->setGeometry(view->rect());
    showAs(page, kGreen);
    window.show();
    // Nothing shows until the window is first drawn.
    const auto shownAt = [&window](const QPoint& point) {
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        return shown.valid(point) ? shown.pixelColor(point) : QColor();
    };
    ASSERT_TRUE(waitFor([&] { return shownAt({100, 75}) == kGreen; }, 10000));
    QPixmap previous(window.size());
    previous.fill(kBlue);
    auto* overlay =
        new TransitionOverlay(&window, previous, host::web::RevealEffect::CircleOut, 1000, 1);
    ASSERT_TRUE(waitFor([&] { return shownAt({100, 75}) == kBlue; }, 10000));
    overlay->start();
    ASSERT_TRUE(animations.takeUp());
    animations.moveOn(584);
    EXPECT_TRUE(waitFor([&] { return shownAt({100, 75}) == kGreen; }, 10000));
    EXPECT_EQ(shownAt({1, 1}), kBlue);
}
