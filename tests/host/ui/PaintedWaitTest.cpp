// A blocking call waited for with the windows painted: the work runs on a
// thread of its own while the loop turns, and nothing of the program's own
// runs in the middle.

#include "ui/PaintedWait.h"

#include "ui/QueuedCalls.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(PaintedWaitTest, TheLoopTurnsWhileTheWorkRunsButQueuedCallsWait) {
    QObject context;
    bool queuedRan = false;
    std::atomic<bool> timerFired = false;
    host::ui::queueCall(&context, [&] { queuedRan = true; });
    QTimer::singleShot(0, [&] { timerFired = true; });
    const std::thread::id here = std::this_thread::get_id();
    std::thread::id worker;
    host::ui::runWithWindowsPainted([&] {
        worker = std::this_thread::get_id();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!timerFired && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_NE(worker, here);
    EXPECT_TRUE(timerFired);
    EXPECT_FALSE(queuedRan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedRan);
}
