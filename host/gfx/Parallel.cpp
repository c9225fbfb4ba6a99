#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace host::gfx {

namespace {

// The threads at work now beyond the ones that started work: the helpers
// of every forEachBand under way and every HeldCore.
std::atomic<int> busyThreads{0};
thread_local int coresHeld = 0; // by this thread

// Up to `wanted` helper threads, as many as the cores no thread is using
// allow; the caller gives them back with releaseHelpers.
int takeHelpers(int wanted) {
    // A thread that holds its core is counted already; any other caller is
    // at work on a core of its own.
    const int own = coresHeld > 0 ? 0 : 1;
    int busy = busyThreads.load();
    for (;;) {
        const int take = std::clamp(usableCores() - own - busy, 0, std::max(0, wanted));
        if (take == 0 || busyThreads.compare_exchange_weak(busy, busy + take))
            return take;
    }
}

void releaseHelpers(int count) {
    busyThreads -= count;
}

} // namespace

int spareCores() {
    return std::max(0, usableCores() - (coresHeld > 0 ? 0 : 1) - busyThreads.load());
}

int usableCores() {
    static const int cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return CPU_COUNT(&set);
        return int(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return cores;
}

HeldCore::HeldCore() {
    ++coresHeld;
    ++busyThreads;
}

HeldCore::~HeldCore() {
    --busyThreads;
    --coresHeld;
}

void forEachBand(int count, int bandSize, const std::function<void(int begin, int end)>& work) {
    if (count <= 0)
        return;
    bandSize = std::max(1, bandSize);
    const int bands = (count + bandSize - 1) / bandSize;
    const int helpers = takeHelpers(std::min(bands, 32) - 1);
    if (helpers == 0) {
        work(0, count);
        return;
    }
    std::atomic<int> next{0};
    auto run = [&] {
        for (int band = next++; band < bands; band = next++)
            work(band * bandSize, std::min(count, (band + 1) * bandSize));
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(run);
    run();
    for (std::thread& thread : threads)
        thread.join();
    releaseHelpers(helpers);
}

} // namespace host::gfx
