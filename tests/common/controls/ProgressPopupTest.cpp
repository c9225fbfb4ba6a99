#include "CProgressPopupWnd.h"
#include "TestWait.h"
#include "ui/QueuedCalls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineUrlSchemeHandler>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QProgressBar* barOf(const CProgressPopupWnd& popup) {
    return popup.window()->findChild<QProgressBar*>(
        QString::number(CProgressPopupWnd::IDC_PROGRESS));
}

QPushButton* cancelOf(const CProgressPopupWnd& popup) {
    return popup.window()->findChild<QPushButton*>(QString::number(CProgressPopupWnd::IDC_CANCEL));
}

void postKey(QWidget* to, int key) {
    QCoreApplication::postEvent(
        to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier,
                          key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("a")));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void postClick(QWidget* on) {
    const QPointF centre = QRectF(on->rect()).center();
    const QPointF global = on->mapToGlobal(centre);
    QCoreApplication::postEvent(on,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(on, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Another window of the program, as a long loop's owner would have it.
struct OtherWindow {
    OtherWindow() {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Delete"), &window);
        edit = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    int clicks = 0;
};

// An object of the web engine's own (one of its classes), whose timer stands
// for the engine's work on the user-interface thread.
class EngineWork : public QWebEngineUrlSchemeHandler {
public:
    void requestStarted(QWebEngineUrlRequestJob*) override {}
    int turns = 0;

protected:
    void timerEvent(QTimerEvent*) override { ++turns; }
};

} // namespace

TEST(ProgressPopupTest, CaptionAndBarFollowTheModeAndPosition) {
    struct Case {
        const char* what;
        bool percent, resized, formatted;
        int lower, upper;
        std::vector<int> positions;
        const char* caption;
        int bar;
    };
    const Case cases[] = {
        {"count", false, false, false, 0, 100, {5}, "Orvane [Total Folders Count: 5]", 5},
        {"count past the limit",
         false,
         false,
         false,
         0,
         100,
         {150},
         "Orvane [Total Folders Count: 150]",
         90},
        {"count past a wide range",
         false,
         false,
         false,
         0,
         1000,
         {500},
         "Orvane [Total Folders Count: 500]",
         90},
        {"resized", false, true, false, 0, 100, {7}, "Orvane [Resized: 7]", 7},
        {"formatted before resized", false, true, true, 0, 100, {3}, "Orvane [Formatted: 3]", 3},
        {"formatted past the range",
         false,
         false,
         true,
         0,
         100,
         {150},
         "Orvane [Formatted: 150]",
         100},
        {"percent at 0 keeps the title", true, false, false, 0, 200, {0, 1}, "Searching", 1},
        {"percent once it moves",
         true,
         false,
         false,
         0,
         200,
         {0, 1, 2, 3},
         "Orvane [Total Folders Processed 1%]",
         3},
        {"percent of an empty range", true, false, false, 0, 0, {0, 5, 50}, "Searching", 0},
        {"percent counts from 0, not from lower",
         true,
         false,
         false,
         50,
         150,
         {60},
         "Orvane [Total Folders Processed 60%]",
         60},
        {"percent below the range",
         true,
         false,
         false,
         50,
         150,
         {10},
         "Orvane [Total Folders Processed 10%]",
         50},
    };
    for (const Case& c : cases) {
        CProgressPopupWnd popup(c.percent);
        popup.SetResizedCaption(c.resized);
        popup.SetFormattedCaption(c.formatted);
        ASSERT_TRUE(popup.Create(nullptr, QStringLiteral("Searching"), true));
        popup.SetRange(c.lower, c.upper, 1);
        for (int n : c.positions)
            popup.SetPos(n);
        EXPECT_EQ(popup.window()->windowTitle(), QString::fromLatin1(c.caption)) << c.what;
        EXPECT_EQ(barOf(popup)->value(), c.bar) << c.what;
        EXPECT_EQ(popup.GetPos(), c.positions.back()) << c.what;
    }
}

TEST(ProgressPopupTest, StepItAdvancesByTheStepAndSetPosReturnsThePreviousBar) {
    CProgressPopupWnd popup(false);
    ASSERT_TRUE(popup.Create(nullptr, QStringLiteral("Orvane"), true));
    popup.SetRange(0, 10, 2);
    popup.StepIt();
    popup.StepIt();
    EXPECT_EQ(popup.GetPos(), 4);
    EXPECT_EQ(popup.SetPos(7), 4);
    EXPECT_EQ(popup.window()->windowTitle(), QStringLiteral("Orvane [Total Folders Count: 7]"));
}

TEST(ProgressPopupTest, TheLayoutStacksMessageThenButtonAndBar) {
    const ProgressPopupLayout layout = LayOutProgressPopup(52, QSize(60, 13));
    EXPECT_EQ(layout.message, QRect(10, 10, 390, 52));
    EXPECT_EQ(layout.cancelButton, QRect(332, 72, 68, 19));
    EXPECT_EQ(layout.bar, QRect(10, 74, 312, 15));
    EXPECT_EQ(layout.client, QSize(410, 101));
}

TEST(ProgressPopupTest, TheWindowHasItsPartsAndADisabledCancel) {
    CProgressPopupWnd popup(false);
    EXPECT_FALSE(popup.DestroyWindow());
    popup.SetText(QStringLiteral("before the window")); // no window yet: nothing happens
    ASSERT_TRUE(popup.Create(nullptr, QStringLiteral("Orvane"), true));
    EXPECT_FALSE(popup.Create(nullptr, QStringLiteral("Orvane"), true));
    EXPECT_TRUE(popup.window()->isVisible());
    EXPECT_TRUE(popup.window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(popup.window()->width(), 410);
    popup.SetText(QStringLiteral("Analyzing drive...\n\nIgnoring all folders."));
    auto* message =
        popup.window()->findChild<QLabel*>(QString::number(CProgressPopupWnd::IDC_MESSAGE));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Analyzing drive...\n\nIgnoring all folders."));
    QPushButton* cancel = cancelOf(popup);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral(" Cancel "));
    EXPECT_FALSE(cancel->isEnabled());
    cancel->click();
    postClick(cancel);
    EXPECT_FALSE(popup.PeekAndPump(true));
    EXPECT_TRUE(popup.window()->isVisible());
    EXPECT_TRUE(popup.DestroyWindow());
    EXPECT_EQ(popup.window(), nullptr);
}

TEST(ProgressPopupTest, EscHidesThePopupAndTheNextStepShowsItAgain) {
    OtherWindow other;
    CProgressPopupWnd popup(false);
    ASSERT_TRUE(popup.Create(&other.window, QStringLiteral("Orvane"), true));
    popup.SetPos(1);

    // Esc is taken only when the loop asks for it, and never reaches the window it was typed in.
    postKey(other.edit, Qt::Key_Escape);
    EXPECT_FALSE(popup.PeekAndPump(false));
    EXPECT_TRUE(popup.window()->isVisible());

    postKey(other.edit, Qt::Key_Escape);
    EXPECT_TRUE(popup.PeekAndPump(true));
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_FALSE(popup.window()->isVisible());

    // Once cancelled nothing more is pumped.
    bool delivered = false;
    QMetaObject::invokeMethod(
        &other.window, [&] { delivered = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(popup.PeekAndPump(true));
    EXPECT_FALSE(delivered);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);

    popup.StepIt();
    EXPECT_TRUE(popup.window()->isVisible());
    EXPECT_EQ(popup.GetPos(), 2);
}

TEST(ProgressPopupTest, InputToOtherWindowsIsDroppedWhilePumping) {
    OtherWindow other;
    CProgressPopupWnd popup(true);
    ASSERT_TRUE(popup.Create(&other.window, QStringLiteral("Orvane"), true));
    bool queuedCallRan = false;
    postClick(other.button);
    postKey(other.edit, Qt::Key_A);
    QMetaObject::invokeMethod(
        &other.window, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(popup.PeekAndPump(true));
    EXPECT_EQ(other.clicks, 0);
    EXPECT_TRUE(other.edit->text().isEmpty());
    // Everything that is not input still runs, so the program stays painted.
    EXPECT_TRUE(queuedCallRan);

    // Outside the pump the other window takes input again.
    postClick(other.button);
    QCoreApplication::processEvents();
    EXPECT_EQ(other.clicks, 1);
}

// What a long loop must not run in its middle waits for the end of its
// pumping: the program's queued calls (a queued command, a drive broadcast)
// and its timers (a slide show's turn). They run once the loop is over.
TEST(ProgressPopupTest, QueuedCommandsAndTimersWaitForTheEndOfTheLoop) {
    enum class Source { QueuedCall, Timer };
    for (const Source source : {Source::QueuedCall, Source::Timer}) {
        SCOPED_TRACE(int(source));
        OtherWindow other;
        CProgressPopupWnd popup(true);
        ASSERT_TRUE(popup.Create(&other.window, QStringLiteral("Orvane"), true));
        bool ran = false;
        QTimer timer;
        if (source == Source::QueuedCall) {
            host::ui::queueCall(&other.window, [&] { ran = true; });
        } else {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, [&] { ran = true; });
            timer.start(0);
        }
        for (int step = 0; step < 5; ++step) {
            popup.StepIt();
            EXPECT_FALSE(popup.PeekAndPump(true));
        }
        EXPECT_FALSE(ran);
        popup.DestroyWindow();
        EXPECT_TRUE(waitFor([&] { return ran; }, 5000));
    }
}

// The engine goes on with its own work while a loop pumps, in the waits too,
// where the program's timer (and one stopped meanwhile) still waits for the
// loop's end.
TEST(ProgressPopupTest, TheEnginesWorkGoesOnWhileTheProgramsTimersWait) {
    OtherWindow other;
    auto popup = std::make_unique<CProgressPopupWnd>(true);
    ASSERT_TRUE(popup->Create(&other.window, QStringLiteral("Orvane"), true));
    EngineWork engine;
    engine.startTimer(1);
    int programTurns = 0;
    QTimer program;
    QObject::connect(&program, &QTimer::timeout, [&] { ++programTurns; });
    program.start(1);
    bool stoppedRan = false;
    QTimer stopped;
    stopped.setSingleShot(true);
    QObject::connect(&stopped, &QTimer::timeout, [&] { stoppedRan = true; });
    stopped.start(0);

    // However little of the waits the machine gives the loop, the engine's
    // timer goes off in them: the test waits as many times as that takes.
    const auto popupWaitsUntil = [&popup](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        do
            popup->Wait(100);
        while (!done() && waited.elapsed() < 30000);
        return done();
    };
    EXPECT_TRUE(popupWaitsUntil([&] { return engine.turns >= 2; }));
    EXPECT_FALSE(popup->PeekAndPump(true));
    const int turnsInWait = engine.turns;
    EXPECT_TRUE(popupWaitsUntil([&] { return engine.turns > turnsInWait; }));
    EXPECT_EQ(programTurns, 0);
    EXPECT_FALSE(stoppedRan);

    stopped.stop();
    popup.reset();
    // Once the loop is over, the program's timer goes off (once for what it
    // missed, then as it runs); the stopped one does not.
    EXPECT_TRUE(waitFor([&] { return programTurns >= 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(stoppedRan);
}

// A search's sweep shows the bar past the count and waits with the popup
// pumping: Esc is heard during the wait and ends it.
TEST(ProgressPopupTest, TheSweepShowsTheBarAndEscEndsItsWait) {
    OtherWindow other;
    CProgressPopupWnd popup(false);
    ASSERT_TRUE(popup.Create(&other.window, QStringLiteral("Orvane"), true));
    popup.SetRange(0, 100, 1);
    popup.ShowBarPosition(95);
    EXPECT_EQ(barOf(popup)->value(), 95);
    EXPECT_EQ(popup.GetPos(), 0);
    postKey(other.edit, Qt::Key_Escape);
    QElapsedTimer waited;
    waited.start();
    popup.Wait(60000);
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_TRUE(popup.IsCancelled());
}

// Short waits end: each is over once its time has passed, however long the
// pumps inside it take.
TEST(ProgressPopupTest, ShortWaitsEndInTheirTime) {
    OtherWindow other;
    CProgressPopupWnd popup(false);
    ASSERT_TRUE(popup.Create(&other.window, QStringLiteral("Orvane"), true));
    QElapsedTimer waited;
    waited.start();
    for (int i = 0; i < 200; ++i)
        popup.Wait(i % 3);
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_FALSE(popup.IsCancelled());
}
