#!/usr/bin/env bash
# What a user sees of a step between pictures, side by side with other
# viewers, each run as a whole process on its own Xvfb display with the same
# pictures (warm cache: each set is read once before). For every viewer the
# key (Right) is pressed once a second; the figures are the time from the
# key to the new picture shown whole (median, min-max, p95, worst), the
# frames that went black, and the PSS of the viewer's whole process tree at
# the end. A full djpeg decode of the same pictures is timed beside them.
#
#   bench/viewer/run-screen-probe.sh BUILD_DIR [STEPS]
# With BEFORE=OTHER_BUILD_DIR the program of that build (an earlier commit)
# runs beside, labelled "before". ONLY=REGEX runs only the rows whose label
# it matches (the djpeg rows always run). It needs feh, eog, djpeg
# and convert, and a build made with the XTest headers:
#   bash tools/setup-debian.sh libxtst-dev feh eog libjpeg-turbo-progs imagemagick
set -euo pipefail
build=$(cd "$1" && pwd)
before=${BEFORE:+$(cd "$BEFORE" && pwd)}
steps=${2:-10}
probe=$build/bin/screen_probe
work=${TMPDIR:-/tmp}/orvane-screen-probe
screen=1920x1080x24
if [ ! -x "$probe" ]; then
    echo "$probe is missing: install libxtst-dev, then build $build again" >&2
    exit 1
fi
mkdir -p "$work/big" "$work/small"
touch "$work/.started" # the table holds only the rows of this run

# Distinct pictures: each its own hue, angle, shape and grain.
make_set() { # size folder
    local size=$1 dir=$2 i h
    for i in $(seq -w 1 $((steps + 3))); do
        [ -s "$dir/p$i.jpg" ] && continue
        h=$(((10#$i * 37) % 360))
        convert -size "$size" -define gradient:angle=$((10#$i * 23 % 180)) \
            "gradient:hsl($h,80%,55%)-hsl($(((h + 140) % 360)),60%,35%)" \
            -fill "hsl($(((h + 70) % 360)),70%,50%)" \
            -draw "circle $((10#$i * 97 % 1000 + 300)),400 700,$((10#$i * 53 % 600 + 500))" \
            -attenuate 0.6 +noise Gaussian -quality 90 -sampling-factor 2x2 "$dir/p$i.jpg"
    done
}
make_set 6000x4000 "$work/big"
make_set 1600x1200 "$work/small"

summary() { # label file field
    python3 - "$1" "$2" "$3" <<'PY'
import sys
label, path, field = sys.argv[1:4]
values, black, pss = [], 0, 0
for line in open(path):
    words = line.split()
    if len(words) > 2 and words[1] == "step" and field in words:
        values.append(float(words[words.index(field) + 1]))
        black += "black" in words and words[words.index("black") + 1] != "-"
    elif len(words) > 2 and words[1] == "pss":
        pss = int(words[2])
values = sorted(v for v in values if v >= 0)
if not values:
    print(f"{label:34} nothing shown")
else:
    n = len(values)
    print(f"{label:34} median {values[(n - 1) // 2]:7.1f} ms ({values[0]:.1f}-{values[-1]:.1f})"
          f"  p95 {values[min(n - 1, int(n * 0.95))]:7.1f}  worst {values[-1]:7.1f}"
          f"  black frames {black}/{n}  PSS {pss // 1024} MB")
PY
}

wanted() { [[ -z ${ONLY:-} || $1 =~ $ONLY ]]; }

run() { # label settle interval keys -- command...
    local label=$1 settle=$2 interval=$3 keys=$4
    shift 5
    wanted "$label" || return 0
    timeout 600 xvfb-run -a -s "-screen 0 $screen" "$probe" --steps "$steps" --interval "$interval" \
        --settle "$settle" --key "$keys" --label "$label" -- "$@" 2>/dev/null |
        grep "^$label " >"$work/$label.txt" || true
}

export ORVANE_SCREEN=$screen
for set in big small; do
    cat "$work/$set"/*.jpg >/dev/null
    first=$(ls "$work/$set"/*.jpg | head -1)
    run "orvane-$set" 300 1000 Right -- "$build/bin/viewer_show" "$work/$set"
    # Up and Down in turn jump between the list's ends: never the picture
    # got ready in advance.
    run "orvane-$set-jump" 400 1500 Up,Down -- "$build/bin/viewer_show" "$work/$set"
    run "orvane-$set-circle-out" 3500 4500 Right -- "$build/bin/viewer_show" "$work/$set" \
        "Circle Out Effect"
    if [ -n "$before" ]; then
        run "before-$set" 300 1000 Right -- "$before/bin/viewer_show" "$work/$set"
        run "before-$set-jump" 400 1500 Up,Down -- "$before/bin/viewer_show" "$work/$set"
        run "before-$set-circle-out" 3500 4500 Right -- "$before/bin/viewer_show" "$work/$set" \
            "Circle Out Effect"
    fi
    command -v feh >/dev/null && run "feh-$set" 300 1000 Right -- feh -F -Z -S filename "$work/$set"
    command -v eog >/dev/null &&
        run "eog-$set" 300 1000 Right -- dbus-run-session eog --fullscreen "$first"
    # ristretto shows nothing on a bare Xvfb display (no window manager)
    # here, so it is left out.
    # djpeg: the whole process, the same pictures, one thread.
    for f in "$work/$set"/*.jpg; do
        s=$(date +%s%N); djpeg -outfile /dev/null "$f"; e=$(date +%s%N)
        echo "djpeg-$set step 0 shown $(((e - s) / 1000))e-3 black -"
    done >"$work/djpeg-$set.txt"
done

# A plain start: the program to its picture browser with the preview shown
# (a fresh machine whose pictures folder holds the small set), beside a
# minimal Qt program showing one blank page in a web view; paired runs.
starts() { # label -- command...
    local label=$1
    shift 2
    wanted "$label" || return 0
    xvfb-run -a -s "-screen 0 $screen" "$probe" --steps 0 --label "$label" -- "$@" 2>/dev/null |
        awk -v label="$label" '$2 == "first" { print label, "step 0 shown", $4, "black -" }
                               $2 == "pss" { print }' >>"$work/$label.txt" || true
}
rm -f "$work"/start-*.txt
mkdir -p "$work/home/Pictures"
cp "$work/small"/*.jpg "$work/home/Pictures/"
for run in 1 2 3 4 5; do
    rm -rf "$work/machine"
    HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
        starts start-orvane -- "$build/bin/Varn"
    # The same start less the search's bar sweep (its pauses at 0 ms): what
    # the start costs beside the sweep's fixed wait.
    rm -rf "$work/machine"
    HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
        ORVANE_SWEEP_PAUSE=0 starts start-orvane-no-sweep -- "$build/bin/Varn"
    # As root the engine runs without its sandbox, as the program does.
    QTWEBENGINE_DISABLE_SANDBOX=$([ "$(id -u)" = 0 ] && echo 1) \
        starts start-blank-web-page -- "$build/bin/blank_web_page"
    if [ -n "$before" ]; then
        rm -rf "$work/machine"
        HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
            starts start-before -- "$before/bin/Varn"
    fi
done

echo "Key to picture shown whole (screen probe, $screen, one key a second):"
rm -f "$work"/ristretto-*.txt
for f in "$work"/*.txt; do
    label=$(basename "$f" .txt)
    [ "$f" -nt "$work/.started" ] || continue
    case $label in
    *circle-out) summary "$label (first change)" "$f" change ;;
    orvane-* | before-*)
        summary "$label" "$f" shown
        summary "$label (first change)" "$f" change
        ;;
    *) summary "$label" "$f" shown ;;
    esac
done
