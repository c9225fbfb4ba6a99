#!/usr/bin/env bash
# Source rules the compiler does not check: C library headers appear only in
# the host layer's .cpp files, and every source is formatted by the committed
# .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
libraries='jpeglib\.h|turbojpeg\.h|png\.h|gif_lib\.h|zip\.h|curl/|libburn|libisofs|sane/|openssl/|alsa/'
offenders=$(git ls-files '*.cpp' '*.h' | grep -v '^host/.*\.cpp$' |
    xargs grep -lE "^#include <($libraries)" || true)
if [[ -n "$offenders" ]]; then
    echo "C library headers outside host/*.cpp:" >&2
    echo "$offenders" >&2
    status=1
fi
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>/tmp/orvane-format.log; then
    echo "Sources not formatted by .clang-format (run clang-format -i):" >&2
    grep -E '^[^ ].*: error' /tmp/orvane-format.log | cut -d: -f1 | sort -u >&2
    status=1
fi
exit $status
