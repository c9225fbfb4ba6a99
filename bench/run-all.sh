#!/usr/bin/env bash
# Installs the tools the benchmarks compare with, builds a Release tree and
# runs every benchmark in turn; each one's whole output, then every paired
# row of all of them in one table. Every row carries the machine's load
# over the last minute when it was printed: figures are only comparable
# within one run of this script, on a machine doing as little else as it can.
#   bench/run-all.sh [NAMES]   NAMES: an extended regular expression of the
#                              programs to run, such as 'names|keywords'
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup-debian.sh imagemagick libvips-tools libjpeg-turbo-progs exiv2 zip xorriso curl \
    libxtst-dev feh eog ristretto
bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF \
    -DORVANE_BUILD_BENCH=ON

filter=${1:-}
results=build/release/bench-results.txt
: >"$results"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "cores: $(nproc), $(uptime)" | tee -a "$results"
for program in build/release/bin/*_bench build/release/bin/*_benchmark; do
    [[ -x "$program" ]] || continue
    name=$(basename "$program")
    [[ -z "$filter" || "$name" =~ $filter ]] || continue
    echo "=== $name ($(uptime | sed 's/.*load/load/'))" | tee -a "$results"
    "$program" 2>/dev/null | tee -a "$results" || echo "  ($name failed)" | tee -a "$results"
done
# What a user sees of the viewer, against its peers and the web engine's
# floor, on an X display of its own (several minutes).
if [[ -z "$filter" || screen_probe == *"$filter"* ]]; then
    echo "=== screen_probe" | tee -a "$results"
    bash bench/viewer/run-screen-probe.sh build/release 2>/dev/null | tee -a "$results" ||
        echo "  (screen_probe failed)" | tee -a "$results"
fi

echo
echo "=== every paired row (ours, theirs, ratio of the medians), under its benchmark and heading"
# A heading is a line of a benchmark's output that is not indented; a row
# with no name of its own continues the row above it.
awk '/^=== / { bench = $2; heading = ""; next }
     /^[^ ]/ { heading = substr($0, 1, 44); next }
     /ratio|not available|memory the index|folders kept/ { printf "%-20s %-44s %s\n", bench, heading, $0 }' "$results"
