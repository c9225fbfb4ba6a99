#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace host::gfx {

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

void forEachBand(int count, int bandSize, const std::function<void(int begin, int end)>& work) {
    if (count <= 0)
        return;
    bandSize = std::max(1, bandSize);
    const int bands = (count + bandSize - 1) / bandSize;
    const int cores = usableCores();
    const int threads = std::min({bands, cores, 32});
    if (threads <= 1) {
        work(0, count);
        return;
    }
    std::atomic<int> next{0};
    auto run = [&] {
        for (int band = next++; band < bands; band = next++)
            work(band * bandSize, std::min(count, (band + 1) * bandSize));
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace host::gfx
