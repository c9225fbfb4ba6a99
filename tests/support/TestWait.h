#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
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
