#pragma once

// Marks a window's command as running for as long as the guard lives. A
// guard puts back what it found when it leaves, so a command run inside
// another (a tool opened from a tool) leaves the flag set for the outer one:
// the flag is clear only once the outermost guard has left, whichever way
// each command leaves. A re-entry test on it can neither stay stuck nor be
// let through early.
class Busy {
public:
    explicit Busy(bool& running) : running_(running), wasRunning_(running) { running_ = true; }
    ~Busy() { running_ = wasRunning_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& running_;
    const bool wasRunning_;
};
