#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite in a
# warnings-as-errors build, then the tests without windows once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash tools/setup-debian.sh
bash tools/check-sources.sh

jobs=${ORVANE_JOBS:-$(nproc)}
bash tools/build.sh build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WARNINGS_AS_ERRORS=ON
(cd build/ci && ctest --output-on-failure -j "$jobs")

ORVANE_TARGET=orvane_core_tests bash tools/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DORVANE_WARNINGS_AS_ERRORS=ON \
    -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF
(cd build/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" -L core)
