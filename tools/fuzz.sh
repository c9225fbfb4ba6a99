#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer and the sanitizers, and runs
# it for a number of executions in one process:
#   tools/fuzz.sh TARGET EXECUTIONS [libFuzzer options...]
# It starts from the target's seeds and its kept regressions and grows a
# working corpus in build/fuzz/corpus/TARGET. Every crash, timeout or
# out-of-memory lands in fuzz/TARGET/regressions/, to be fixed and committed:
# the replay tests run that folder in every build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=$1
runs=$2
shift 2
build=$here/build/fuzz
bash "$here/tools/setup-debian.sh" clang libclang-rt-dev
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF \
    -DORVANE_BUILD_BENCH=OFF >/dev/null
ninja -C "$build" ${ORVANE_JOBS:+-j "$ORVANE_JOBS"} "fuzz_$target" >/dev/null

case $target in
exif) max_len=140000 ;;
picture_header) max_len=8192 ;;
*) max_len=32768 ;;
esac
corpus=$build/corpus/$target
mkdir -p "$corpus" "$here/fuzz/$target/regressions"
inputs=("$here/fuzz/$target/seeds")
[[ -n $(ls -A "$here/fuzz/$target/regressions") ]] && inputs+=("$here/fuzz/$target/regressions")
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
exec "$build/bin/fuzz_$target" -runs="$runs" -max_len="$max_len" -timeout=10 -rss_limit_mb=3072 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$here/fuzz/$target/regressions/" \
    "$@" "$corpus" "${inputs[@]}"
