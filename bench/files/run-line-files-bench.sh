#!/usr/bin/env bash
# Hostile files of lines read by two builds side by side: a 230 MB album
# project (the album builder's Open, and the player's reading of an album
# that packs it) and a 100 MB password.ini (the player's first read of a
# protected album). Each reading is a process of its own (line_files_bench);
# the two builds alternate, their order turned every round. Prints, per
# case and build, the median with min and max over the rounds of the
# reading's time, of the memory it gained and of the whole process's peak.
#   bench/files/run-line-files-bench.sh OTHER_BIN_DIR [THIS_BIN_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
other=$1
this=${2:-$here/build/release/bin}
rounds=${ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVANE_ROOT=$work/machine QT_QPA_PLATFORM=offscreen
mkdir -p "$ORVANE_ROOT" "$work/album"

/usr/bin/python3 - "$work" <<'EOF'
import sys
work = sys.argv[1]
head = ("AlbumTitle:Big\r\nColor:white\r\nEffects:No Album Effects\r\nAutoPlay:No\r\n"
        "Duration:-1\r\nScreensaver:No\r\nMusic:\r\nFont:Arial\r\nFontSize:4\r\n"
        "FontColor:black\r\nFontBackground:white\r\nBold:No\r\nItalic:No\r\nUnderline:No\r\n")
with open(work + "/album/big.paf", "w", newline="") as f:
    f.write(head)
    size, i = len(head), 0
    while size < 230 * 1000 * 1000:
        block = "".join(
            "Caption:A day at the sea, picture %d\r\nPicture:C:\\My Documents\\My Pictures\\"
            "Holidays 2005\\Roll %04d\\IMG_%07d.jpg\r\nFile:IMG_%07d.jpg\r\nWidth:3072\r\n"
            "Height:2048\r\n" % (n, n // 100, n, n) for n in range(i, i + 1000))
        f.write(block)
        size += len(block)
        i += 1000
with open(work + "/album/album.ini", "w") as f:
    f.write("Settings:big.paf")
with open(work + "/password.ini", "w") as f:
    f.write("10000:" + "0123456789abcdef" * (100 * 1000 * 1000 // 16))
EOF

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

run() { # build mode path -> "ms gained_kb peak_kb result"
    local line
    line=$(/usr/bin/time -f "process_kb=%M" "$1/line_files_bench" "$2" "$3" 2>&1 | tr '\n' ' ')
    echo "$line" | sed -E 's/.*ms=([0-9.]+) gained_kb=([0-9]+) peak_kb=[0-9]+ result=(-?[0-9]+).*process_kb=([0-9]+).*/\1 \2 \4 \3/'
}

echo "$(du -m "$work/album/big.paf" | cut -f1) MB project, $(du -m "$work/password.ini" | cut -f1) MB password.ini;" \
    "$rounds rounds, one thread, each reading a process of its own"
for case in "project $work/album/big.paf" "album $work/album" "password $work/password.ini"; do
    set -- $case
    : >"$work/other" && : >"$work/this"
    for ((round = 0; round < rounds; ++round)); do
        if ((round % 2)); then
            run "$this" "$1" "$2" >>"$work/this"
            run "$other" "$1" "$2" >>"$work/other"
        else
            run "$other" "$1" "$2" >>"$work/other"
            run "$this" "$1" "$2" >>"$work/this"
        fi
    done
    for side in other this; do
        printf "  %-9s %-6s ms %-26s gained MB %-22s process peak MB %-22s result %s\n" "$1" "$side" \
            "$(cut -d' ' -f1 "$work/$side" | median)" \
            "$(awk '{ printf "%.0f\n", $2 / 1024 }' "$work/$side" | median)" \
            "$(awk '{ printf "%.0f\n", $3 / 1024 }' "$work/$side" | median)" \
            "$(cut -d' ' -f4 "$work/$side" | sort -u | tr '\n' ' ')"
    done
done
