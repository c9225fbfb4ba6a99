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
    // Milliseconds to the next turn (-1 when none comes).
    int remaining() const { return timer_.remainingTime(); }

    // The show runs from here; its pictures turn once the timer starts.
    void begin() { running_ = true; }
    void startTurning(int seconds) { timer_.start(seconds * 1000); }
    // A picture of the show is on screen. Most are got ready ahead and show
    // as they turn, but the first may still be loading when the timer starts
    // and a later one may not be ready yet when its turn comes: its time
    // counts from here, so that every picture stays the whole interval and a
    // reveal as long as the interval is not cut short by the next turn.
    void pictureShown() {
        if (running_ && timer_.isActive())
            timer_.start();
    }
    // Not running, and no turn comes any more.
    void stop() {
        running_ = false;
        timer_.stop();
    }

private:
    QTimer timer_;
    bool running_ = false;
};
