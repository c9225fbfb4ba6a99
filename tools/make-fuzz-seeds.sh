#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target into fuzz/TARGET/seeds, afresh:
#   tools/make-fuzz-seeds.sh [BUILD_DIR]   (default build/dev)
# The seeds are committed, so the replay tests run them in every build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/dev}
if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" ${ORVANE_JOBS:+-j "$ORVANE_JOBS"} make_fuzz_seeds >/dev/null
rm -rf "$here"/fuzz/*/seeds
"$build/bin/make_fuzz_seeds" "$here/fuzz"
