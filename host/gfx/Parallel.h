#pragma once

#include <functional>

namespace host::gfx {

// The cores this process may run on: those of its CPU affinity (taskset,
// a container's cpuset), which may be fewer than the machine has.
int usableCores();

// Runs work(begin, end) over [0, count) in bands of about bandSize items,
// on as many threads as the process has cores free (the calling thread
// among them), and returns when every band is done. Small jobs, and jobs
// begun while every core is held, stay on the calling thread, in one call.
void forEachBand(int count, int bandSize, const std::function<void(int begin, int end)>& work);

// How many helper threads forEachBand could start now: a hint for work
// that costs something to cut into bands, which is not worth cutting when
// every core is held.
int spareCores();

// Held by a thread that works on a whole job of its own beside others of
// its kind (one picture of a batch, each on a thread): while it lives, its
// core counts as taken, so the bands of any work share only the cores that
// no such thread holds and the machine is not asked for more threads than
// it has cores.
class HeldCore {
public:
    HeldCore();
    ~HeldCore();
    HeldCore(const HeldCore&) = delete;
    HeldCore& operator=(const HeldCore&) = delete;
};

} // namespace host::gfx
