#pragma once

#include <QTimer>
#include <functional>

// A window's timed slide show (the main window's, the album player's):
// whether it runs, and the timer that turns its pictures. The window shows
// the pictures and the reminder; this keeps the state, so every way a show
// ends ends it the same.
class SlideShow {
public:
    explicit SlideShow(std::function<void()> turn) { timer_.callOnTimeout(std::move(turn)); }

    bool running() const { return running_; }
    // The time between two pictures, in milliseconds.
    int interval() const { return timer_.interval(); }

    // The show runs from here; its pictures turn once the timer starts.
    void begin() { running_ = true; }
    void startTurning(int seconds) { timer_.start(seconds * 1000); }
    // Not running, and no turn comes any more.
    void stop() {
        running_ = false;
        timer_.stop();
    }

private:
    QTimer timer_;
    bool running_ = false;
};
