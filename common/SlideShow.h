#pragma once

#include <QTimer>
#include <functional>

// A window's timed slide show (the main window's, the album player's):
// whether it runs, and the timer that turns its pictures. The window shows
// the pictures and the reminder; this keeps the state, so every way a show
// ends ends it the same.
class SlideShow {
public:
    explicit SlideShow(std::function<void()> turn) {
        timer_.callOnTimeout([this, turn = std::move(turn)] {
            turned_ = true;
            turn();
        });
    }

    bool running() const { return running_; }
    // The time between two pictures, in milliseconds.
    int interval() const { return timer_.interval(); }
    // Milliseconds to the next turn (-1 when none comes).
    int remaining() const { return timer_.remainingTime(); }

    // The show runs from here; its pictures turn once the timer starts.
    void begin() { running_ = true; }
    void startTurning(int seconds) {
        turned_ = false;
        timer_.start(seconds * 1000);
    }
    // The first picture is on screen. Every later one is got ready ahead and
    // shows as it turns, but the first may still be loading when the timer
    // starts: its time counts from here, so that it stays the whole interval
    // and a reveal as long as the interval is not cut short by the next.
    void firstShown() {
        if (running_ && timer_.isActive() && !turned_)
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
    bool turned_ = false;
};
