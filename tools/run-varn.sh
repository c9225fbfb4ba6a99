#!/usr/bin/env bash
# Installs what is missing, builds, installs into the emulated machine and
# starts Varn on the user's display, from its program folder as the
# installer starts it. Arguments go to Varn (for example a picture to open).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
args=()
for arg in "$@"; do
    # Relative Linux paths are taken from where the command was given.
    if [[ -e "$arg" ]]; then args+=("$(realpath "$arg")"); else args+=("$arg"); fi
done
cd "$here"

bash tools/setup-debian.sh
bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
folder=$(bash tools/install-programs.sh build/release)

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: set DISPLAY (or run under xvfb-run) to see Varn's window." >&2
    exit 1
fi
cd "$folder"
exec ./Varn.exe "${args[@]}"
