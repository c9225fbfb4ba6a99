#!/usr/bin/env bash
# Runs the EXIF reading benchmark against exiv2 on a Release build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup-debian.sh" exiv2
cmake -S "$here" -B "$here/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$here/build/bench" ${ORVANE_JOBS:+-j "$ORVANE_JOBS"} exif_benchmark >/dev/null
QT_QPA_PLATFORM=offscreen ORVANE_ROOT=$(mktemp -d) "$here/build/bench/bin/exif_benchmark"
