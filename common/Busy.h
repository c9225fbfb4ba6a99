#pragma once

// Marks a window's command as running for as long as the guard lives: the
// flag is set on entry and cleared whichever way the command leaves, so a
// re-entry test on it can neither stay stuck nor be let through early.
class Busy {
public:
    explicit Busy(bool& running) : running_(running) { running_ = true; }
    ~Busy() { running_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& running_;
};
