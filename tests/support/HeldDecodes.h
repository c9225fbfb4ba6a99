#pragma once

#include "TestWait.h"
#include "gfx/PictureFile.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Holds every decode for display of one picture, once decoded, on its thread
// until the test lets it go: the test looks at a window while the picture is
// still on its way, whatever the machine's speed. A decode held for half a minute
// goes on by itself, so that a window that waits for its picture fails its
// test instead of hanging it. Everything held goes on when this goes.
class HeldDecodes {
public:
    explicit HeldDecodes(const QString& windowsPath) : gate_(std::make_shared<Gate>()) {
        // The gate is shared with the hold, which a decode may still be
        // leaving when this has gone.
        host::gfx::setDisplayDecodeHoldForTests(
            [gate = gate_, windowsPath](const QString& decoded) {
                if (decoded == windowsPath)
                    gate->hold();
            });
    }
    ~HeldDecodes() {
        letGo();
        host::gfx::setDisplayDecodeHoldForTests({});
    }
    HeldDecodes(const HeldDecodes&) = delete;
    HeldDecodes& operator=(const HeldDecodes&) = delete;

    // Waits until a decode of the picture is held.
    bool waitUntilHeld(int milliseconds = 20000) {
        return waitFor([this] { return gate_->reached(); }, milliseconds);
    }
    void letGo() { gate_->open(); }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool isOpen = false;
        bool isReached = false;

        void hold() {
            std::unique_lock<std::mutex> lock(mutex);
            isReached = true;
            opened.wait_for(lock, std::chrono::seconds(30), [this] { return isOpen; });
        }
        bool reached() {
            const std::lock_guard<std::mutex> lock(mutex);
            return isReached;
        }
        void open() {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                isOpen = true;
            }
            opened.notify_all();
        }
    };
    std::shared_ptr<Gate> gate_;
};
