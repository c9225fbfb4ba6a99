#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Lets the program run (timers, queued calls, the page view painting) until
// the condition holds; false when it did not within the time.
inline bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Lets the program run until a timer of the test's own, started now, has
// gone off after `milliseconds`. Timers go off in the order they fall due,
// so by then every timer the program started earlier for a shorter time has
// gone off too, however slow or busy the machine: what the test checks next
// is what those did, or that nothing did. (A coarse timer of the program's
// may be late by a twentieth of its time.) False when the test's own did
// not go off within a generous limit.
inline bool outlastTimers(int milliseconds) {
    QObject context;
    bool past = false;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context, [&past] { past = true; });
    return waitFor([&past] { return past; }, milliseconds + 60000);
}
