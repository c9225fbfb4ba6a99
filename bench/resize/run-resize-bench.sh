#!/usr/bin/env bash
# Installs the comparison tools (ImageMagick, vips), builds a Release tree and
# runs the Resize All benchmark: bench/resize/run-resize-bench.sh [PICTURES [RUNS]]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
bash tools/setup-debian.sh imagemagick libvips-tools
bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
build/release/bin/resize_all_bench "$@"
