#!/usr/bin/env bash
# Configures and builds one build tree: tools/build.sh DIR [cmake options...]
# ORVANE_JOBS limits the parallel compile jobs (default: ninja's own choice);
# ORVANE_TARGET builds one target in place of all.
# ccache is used when it is installed; paths are taken relative to the
# checkout so that several checkouts share one cache.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
fi
cmake -S "$here" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
ninja -C "$dir" ${ORVANE_JOBS:+-j "$ORVANE_JOBS"} ${ORVANE_TARGET:-}
