#!/usr/bin/env bash
# Source rules the compiler does not check: includes point down the layers
# only, C library headers appear only in the host layer's .cpp files, and
# every source is formatted by the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
libraries='jpeglib\.h|turbojpeg\.h|png\.h|gif_lib\.h|zip\.h|curl/|libburn|libisofs|sane/|openssl/|alsa/'
offenders=$(git ls-files '*.cpp' '*.h' | grep -v '^host/.*\.cpp$' |
    xargs grep -lE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($libraries)" || true)
if [[ -n "$offenders" ]]; then
    echo "C library headers outside host/*.cpp:" >&2
    echo "$offenders" >&2
    status=1
fi

# The layers, lowest first; a folder's sources include headers of their own
# folder and of lower layers only (the subsystems of one layer not each
# other's). The album format (album/) lies below the builder and the player,
# since the one writes what the other reads. tests/, bench/, fuzz/ and app/
# stand above them all.
layers='host=0 resources=1 common=2 album=3 collection=4 editor=4 sharing=4 player=4 setup=4 shell=5'
upward=$(git ls-files '*.cpp' '*.h' | awk -v layers="$layers" '
    BEGIN {
        n = split(layers, pairs, " ")
        for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); level[kv[1]] = kv[2] }
    }
    {
        files[++count] = $0; top = $0
        sub(/\/.*/, "", top)
        folderOf[$0] = top
    }
    END {
        for (f = 1; f <= count; f++) {
            file = files[f]; own = folderOf[file]
            if (!(own in level)) continue
            while ((getline line < file) > 0) {
                if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
                name = line; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
                allowed = 1; found = 0
                for (g = 1; g <= count; g++) {
                    other = files[g]
                    if (other != name && substr(other, length(other) - length(name)) != "/" name)
                        continue
                    top = folderOf[other]
                    if (!found) allowed = 0
                    found = 1
                    if (top == own || (top in level && level[top] < level[own])) allowed = 1
                }
                if (!allowed) print file ": " name
            }
            close(file)
        }
    }')
if [[ -n "$upward" ]]; then
    echo "Includes that reach up or across the layers:" >&2
    echo "$upward" >&2
    status=1
fi

if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>/tmp/orvane-format.log; then
    echo "Sources not formatted by .clang-format (run clang-format -i):" >&2
    grep -E '^[^ ].*: error' /tmp/orvane-format.log | cut -d: -f1 | sort -u >&2
    status=1
fi
exit $status
