/*
 * Queues lambdas that leave a trace when they run, then turns the event loop by hand to see when
 * that happens. Queueing alone runs nothing; processEvents does, unless a QueuedCallHold is alive,
 * and holds nest by scope.
 */
#include "ui/QueuedCalls.h"

#include "TestWait.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using host::ui::queueCall;
using host::ui::QueuedCallHold;

TEST(QueuedCallsTest, CallsRunAfterTheCurrentEventInTheOrderQueued) {
    QObject context;
    QStringList ran;
    queueCall(&context, [&] { ran << "a"; });
    queueCall(&context, [&] { ran << "b"; });
    EXPECT_TRUE(ran.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"a", "b"}));
}

TEST(QueuedCallsTest, HeldCallsWaitForTheLastHoldAndKeepTheirOrder) {
    QObject context;
    QStringList ran;
    // Queued before any hold exists, yet held as well, since no events are processed before the
    // outer hold begins.
    queueCall(&context, [&] { ran << "before"; });
    {
        QueuedCallHold outer;
        queueCall(&context, [&] { ran << "during"; });
        {
            QueuedCallHold inner;
            QCoreApplication::processEvents();
        }
        // The inner hold's end lets nothing run while the outer one holds.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran.isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"before", "during"}));
}

TEST(QueuedCallsTest, ACallWhoseContextWentIsDropped) {
    bool ran = false;
    auto context = std::make_unique<QObject>();
    {
        QueuedCallHold hold;
        queueCall(context.get(), [&] { ran = true; });
        QCoreApplication::processEvents();
        // The context goes while its call is still held back, so the end of the hold finds nothing
        // to run.
        context.reset();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    // A null context counts as one already gone: the call is dropped.
    queueCall(nullptr, [&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
