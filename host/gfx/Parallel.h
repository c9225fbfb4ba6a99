#pragma once

#include <functional>

namespace host::gfx {

// The cores this process may run on: those of its CPU affinity (taskset,
// a container's cpuset), which may be fewer than the machine has.
int usableCores();

// Runs work(begin, end) over [0, count) in bands of about bandSize items,
// on as many threads as the process has cores (the calling thread among
// them), and returns when every band is done. Small jobs stay on the
// calling thread.
void forEachBand(int count, int bandSize, const std::function<void(int begin, int end)>& work);

} // namespace host::gfx
