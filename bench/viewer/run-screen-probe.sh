#!/usr/bin/env bash
# What a user sees of a step between pictures, side by side with other
# viewers and with the web engine's floor, each run as a whole process on a
# fresh Xvfb display of its own with a window manager, on the same pictures
# (warm cache: each set is read once before). Every row runs ROUNDS times,
# the programs in turn (ours, the floor, the peers), so that none finds the
# machine quieter; the load average is noted at each run.
#
# Rows, for 6000x4000 (big) and 1600x1200 (small) pictures, 13 distinct each:
# - a step (Right) once a second: from the key to the new picture shown
#   whole (median, min-max, p95, worst over every step of every round; a
#   step that takes long is a long figure), the blank frames (any frame that
#   is neither the old picture nor the new one), and the PSS of the viewer's
#   whole process tree after the steps;
# - steps back and forth (Right, then Left, Right...): each to the picture
#   just left;
# - a jump between the list's ends (Up and Down for ours and the floor, End
#   and Home for the peers): never the picture got ready in advance;
# - the start to the first picture, from each run of the two above;
# - ours with the Circle Out reveal: its first change;
# - the floor: blank_web_page showing the very pages the program writes
#   (the same picture at the same size, its src a file: URL) in one web view,
#   with the program's rendering settings; floor-scheme serves them through
#   a URL scheme, as the program serves its drives; floor-views keeps two
#   more views beneath, each showing a page, as many pages as the program
#   holds drawn (the one shown, the one ahead and the one behind);
#   floor-swap jumps as the program does, in a view beneath that comes to
#   the front once it has shown the picture whole for as many frames as a
#   change with no blank frame takes it (the fewest of 3-16 with none in
#   20 jumps here: 16 over the big pictures, 6 over the small ones).
# Then the plain start (the program to its browser) against a blank page,
# and with SOAK=1 the slide show soak: SLIDES slides over DISTINCT distinct
# 6000x4000 pictures at the shortest interval (3 s), plain and with a
# reveal, PSS at every hundredth slide.
#
#   bench/viewer/run-screen-probe.sh BUILD_DIR [STEPS]
# BEFORE=OTHER_BUILD_DIR runs that build's program beside, labelled
# "before"; TRIALS, lines of "LABEL|BUILD_DIR|ENGINE FLAGS", runs each such
# program beside as rows of its own (a trial build, or a build with other
# engine flags; no flags: the program's own); ONLY=REGEX runs only the rows whose label it matches; ROUNDS
# (default 3); PROBE_DISPLAY (default 71) is the X display number used;
# ORVANE_FLAGS replaces the engine flags of our program (QTWEBENGINE_CHROMIUM_FLAGS)
# for a trial. The peers and the X tools are installed by
#   bash tools/setup-debian.sh libxtst-dev feh eog ristretto libjpeg-turbo-progs imagemagick
# (the build needs libxtst-dev for the probe).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
before=${BEFORE:+$(cd "$BEFORE" && pwd)}
steps=${2:-10}
rounds=${ROUNDS:-3}
display=${PROBE_DISPLAY:-71}
probe=$build/bin/screen_probe
work=${TMPDIR:-/tmp}/orvane-screen-probe
results=$work/results
screen=1920x1080x24
if [ ! -x "$probe" ]; then
    echo "$probe is missing: install libxtst-dev, then build $build again" >&2
    exit 1
fi
mkdir -p "$work/big" "$work/small" "$work/peer-home"
rm -rf "$results"
mkdir -p "$results"

# Distinct pictures: each its own hue, angle, shape and grain.
make_picture() { # size file number
    local size=$1 file=$2 i=$3 h
    [ -s "$file" ] && return 0
    h=$(((i * 37) % 360))
    convert -size "$size" -define gradient:angle=$((i * 23 % 180)) \
        "gradient:hsl($h,80%,55%)-hsl($(((h + 140) % 360)),60%,35%)" \
        -fill "hsl($(((h + 70) % 360)),70%,50%)" \
        -draw "circle $((i * 97 % 1000 + 300)),400 700,$((i * 53 % 600 + 500))" \
        -attenuate 0.6 +noise Gaussian -quality 90 -sampling-factor 2x2 "jpg:$file.part"
    mv "$file.part" "$file"
}
make_set() { # size folder count
    local i
    for i in $(seq -w 1 "$3"); do
        make_picture "$1" "$2/p$i.jpg" $((10#$i))
    done
}
make_set 6000x4000 "$work/big" $((steps + 3))
make_set 1600x1200 "$work/small" $((steps + 3))

# The floor shows the pages the program writes.
for set in big small; do
    rm -rf "$work/pages-$set"
    ORVANE_SCREEN=$screen QT_QPA_PLATFORM=offscreen \
        "$build/bin/viewer_show" --write-pages "$work/pages-$set" "$work/$set" 2>/dev/null
done

# ristretto: no thumbnail bar and no note that no thumbnailer runs; its
# slide show at the shortest interval. eog's likewise.
mkdir -p "$work/peer-home/.config/xfce4/xfconf/xfce-perchannel-xml" \
    "$work/peer-home/.config/glib-2.0/settings"
cat >"$work/peer-home/.config/xfce4/xfconf/xfce-perchannel-xml/ristretto.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="ristretto" version="1.0">
  <property name="errors" type="empty">
    <property name="missing-thumbnailer" type="bool" value="false"/>
  </property>
  <property name="window" type="empty">
    <property name="thumbnails" type="empty">
      <property name="show" type="bool" value="false"/>
    </property>
  </property>
  <property name="slideshow" type="empty">
    <property name="timeout" type="uint" value="3"/>
  </property>
</channel>
XML
printf '[org/gnome/eog/fullscreen]\nseconds=3\n' >"$work/peer-home/.config/glib-2.0/settings/keyfile"
peer_env=(env HOME="$work/peer-home" XDG_CONFIG_HOME="$work/peer-home/.config"
    GSETTINGS_BACKEND=keyfile)

# The floor runs with the settings the program gives the engine and the
# toolkit here (software drawing, the same malloc threshold and engine
# flags), so that only code differs.
floor_env=(env QT_QUICK_BACKEND=software QT_XCB_GL_INTEGRATION=none
    GLIBC_TUNABLES=glibc.malloc.mmap_threshold=262144
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-background-networking --disable-component-update --disable-sync --renderer-process-limit=1 --single-process --log-level=3")
# As root the engine runs without its sandbox, as the program does.
[ "$(id -u)" = 0 ] && floor_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
ours_env=(env)
[ -n "${ORVANE_FLAGS:-}" ] && ours_env=(env "QTWEBENGINE_CHROMIUM_FLAGS=$ORVANE_FLAGS")
trials=()
while IFS= read -r line; do
    [ -n "$line" ] && trials+=("$line")
done <<<"${TRIALS:-}"

wanted() { [[ -z ${ONLY:-} || $1 =~ $ONLY ]]; }

# Runs a command on a fresh X display with a window manager (ristretto goes
# full screen only under one), and takes both down afterwards.
on_screen() {
    local xpid wm rc=0
    Xvfb ":$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 100); do
        DISPLAY=:$display xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    DISPLAY=:$display openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        DISPLAY=:$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.05
    done
    DISPLAY=:$display "$@" || rc=$?
    kill "$wm" "$xpid" 2>/dev/null || true
    wait "$wm" "$xpid" 2>/dev/null || true
    return $rc
}

load() { cut -d' ' -f1 /proc/loadavg; }

row() { # label settle interval keys -- command...
    local label=$1 settle=$2 interval=$3 keys=$4
    shift 5
    wanted "$label" || return 0
    echo "$label load $(load)" >>"$results/$label.txt"
    on_screen timeout 900 "$probe" --steps "$steps" --interval "$interval" --settle "$settle" \
        --key "$keys" --label "$label" -- "$@" 2>/dev/null |
        grep "^$label " >>"$results/$label.txt" || true
}

# A trial's line read into label, dir and trial_env (its engine flags).
read_trial() {
    local flags
    IFS='|' read -r label dir flags <<<"$1"
    trial_env=(env)
    [ -n "$flags" ] && trial_env=(env "QTWEBENGINE_CHROMIUM_FLAGS=$flags")
    return 0
}

# The trials' rows of one kind: suffix settle interval keys [effect].
trial_rows() {
    local trial label dir trial_env
    for trial in "${trials[@]}"; do
        read_trial "$trial"
        row "$label-$set$1" "$2" "$3" "$4" -- \
            "${trial_env[@]}" "$dir/bin/viewer_show" "$work/$set" ${5:+"$5"}
    done
}

export ORVANE_SCREEN=$screen
for round in $(seq "$rounds"); do
    for set in big small; do
        cat "$work/$set"/*.jpg >/dev/null
        first=$(ls "$work/$set"/*.jpg | head -1)
        pages=("$work/pages-$set"/*.htm)
        for kind in step back jump; do
            if [ $kind = step ]; then
                ours_keys=Right peer_keys=Right suffix= settle=300 interval=1000
            elif [ $kind = back ]; then
                ours_keys=Right,Left peer_keys=Right,Left suffix=-back settle=300 interval=1000
            else
                ours_keys=Up,Down peer_keys=End,Home suffix=-jump settle=400 interval=1500
            fi
            row "orvane-$set$suffix" $settle $interval $ours_keys -- \
                "${ours_env[@]}" "$build/bin/viewer_show" "$work/$set"
            row "floor-$set$suffix" $settle $interval $ours_keys -- \
                "${floor_env[@]}" "$build/bin/blank_web_page" "${pages[@]}"
            row "floor-scheme-$set$suffix" $settle $interval $ours_keys -- \
                "${floor_env[@]}" "$build/bin/blank_web_page" --scheme "${pages[@]}"
            if [ $kind = step ]; then
                row "floor-views-$set" $settle $interval $ours_keys -- \
                    "${floor_env[@]}" "$build/bin/blank_web_page" --views 3 "${pages[@]}"
            elif [ $kind = jump ]; then
                swap_frames=16
                [ $set = small ] && swap_frames=6
                row "floor-swap-$set$suffix" $settle $interval $ours_keys -- \
                    "${floor_env[@]}" "$build/bin/blank_web_page" --scheme --swap $swap_frames \
                    "${pages[@]}"
            fi
            if [ -n "$before" ]; then
                row "before-$set$suffix" $settle $interval $ours_keys -- \
                    "$before/bin/viewer_show" "$work/$set"
            fi
            trial_rows "$suffix" $settle $interval $ours_keys
            row "feh-$set$suffix" $settle $interval $peer_keys -- \
                feh -F -Z -S filename "$work/$set"
            row "eog-$set$suffix" $settle $interval $peer_keys -- \
                "${peer_env[@]}" dbus-run-session eog --fullscreen "$first"
            row "ristretto-$set$suffix" $settle $interval $peer_keys -- \
                "${peer_env[@]}" dbus-run-session ristretto -f "$first"
        done
        row "orvane-$set-circle-out" 3500 4500 Right -- \
            "${ours_env[@]}" "$build/bin/viewer_show" "$work/$set" "Circle Out Effect"
        if [ -n "$before" ]; then
            row "before-$set-circle-out" 3500 4500 Right -- \
                "$before/bin/viewer_show" "$work/$set" "Circle Out Effect"
        fi
        trial_rows -circle-out 3500 4500 Right "Circle Out Effect"
    done
done
# djpeg: the whole process, the same pictures, one thread.
for set in big small; do
    for f in "$work/$set"/*.jpg; do
        s=$(date +%s%N)
        djpeg -outfile /dev/null "$f"
        e=$(date +%s%N)
        echo "djpeg-$set step 0 change 0 shown $(((e - s) / 1000))e-3 blank - share 0"
    done >"$results/djpeg-$set.txt"
done

# A plain start: the program to its picture browser with the preview shown
# (a fresh machine whose pictures folder holds the small set), beside a
# minimal Qt program showing one blank page in a web view; paired runs.
starts() { # label -- command...
    local label=$1
    shift 2
    wanted "$label" || return 0
    echo "$label load $(load)" >>"$results/$label.txt"
    on_screen "$probe" --steps 0 --label "$label" -- "$@" 2>/dev/null |
        grep "^$label " >>"$results/$label.txt" || true
}
mkdir -p "$work/home/Pictures"
cp "$work/small"/*.jpg "$work/home/Pictures/"
for run in 1 2 3 4 5; do
    rm -rf "$work/machine"
    HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
        starts start-orvane -- "${ours_env[@]}" "$build/bin/Varn"
    # The same start less the search's bar sweep (its pauses at 0 ms): what
    # the start costs beside the sweep's fixed wait.
    rm -rf "$work/machine"
    HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
        ORVANE_SWEEP_PAUSE=0 starts start-orvane-no-sweep -- "${ours_env[@]}" "$build/bin/Varn"
    starts start-blank-web-page -- "${floor_env[@]}" "$build/bin/blank_web_page"
    if [ -n "$before" ]; then
        rm -rf "$work/machine"
        HOME=$work/home XDG_PICTURES_DIR=$work/home/Pictures ORVANE_ROOT=$work/machine \
            starts start-before -- "$before/bin/Varn"
    fi
done

# The slide show soak: the shortest interval, every slide looked at.
slides=${SLIDES:-1000}
distinct=${DISTINCT:-200}
soak() { # label references-option -- command...
    local label=$1 refs=$2
    shift 3
    wanted "$label" || return 0
    echo "$label load $(load)" >>"$results/$label.txt"
    on_screen timeout $((slides * 4 + 600)) "$probe" --slides "$slides" --distinct "$distinct" \
        --pss-at "$(seq -s, 100 100 "$slides")" --settle 300 $refs --label "$label" -- "$@" \
        2>/dev/null | grep "^$label " >>"$results/$label.txt" || true
    echo "$label load-after $(load)" >>"$results/$label.txt"
}
if [ -n "${SOAK:-}" ]; then
    soak_set=${SOAK_DIR:-$here/build/soak-pictures}
    mkdir -p "$soak_set"
    seq -w 1 "$distinct" | xargs -P 3 -I{} bash -c \
        "$(declare -f make_picture); make_picture 6000x4000 '$soak_set/s{}.jpg' \$((10#{} + 500))"
    cat "$soak_set"/*.jpg >/dev/null
    # SOAK_REFERENCES: where the plain run saves what each picture looks like
    # (once it has seen them all) and the other runs read it, so that runs
    # on other displays can go beside it.
    refs_file=${SOAK_REFERENCES:-$work/soak-references}
    soak orvane-soak "--save-references $refs_file" -- \
        "${ours_env[@]}" "$build/bin/viewer_show" --slide-show 3 "$soak_set"
    soak orvane-soak-circle-out "--references $refs_file" -- \
        "${ours_env[@]}" "$build/bin/viewer_show" --slide-show 3 "$soak_set" "Circle Out Effect"
    for trial in "${trials[@]}"; do
        read_trial "$trial"
        soak "$label-soak" "--references $refs_file" -- \
            "${trial_env[@]}" "$dir/bin/viewer_show" --slide-show 3 "$soak_set"
    done
    if [ -n "${SOAK_PEERS:-}" ]; then
        soak feh-soak "" -- feh -F -Z -S filename -D 3 "$soak_set"
        soak eog-soak "" -- "${peer_env[@]}" dbus-run-session eog --fullscreen --slide-show \
            "$(ls "$soak_set"/*.jpg | head -1)"
        soak ristretto-soak "" -- "${peer_env[@]}" dbus-run-session ristretto -f -s \
            "$(ls "$soak_set"/*.jpg | head -1)"
    fi
fi

python3 "$here/bench/viewer/probe-summary.py" "$results" "$screen"
