#pragma once

#include <functional>

namespace host::ui {

// Runs work that blocks (a network transfer) on a thread of its own and
// waits for it on the user-interface thread, as the program's blocking calls
// always waited, but with the program's windows painted meanwhile: input
// waits until the work is done, a close box closes nothing, and none of the
// program's queued calls runs in the middle. Without an application the work
// simply runs here.
void runWithWindowsPainted(const std::function<void()>& work);

} // namespace host::ui
