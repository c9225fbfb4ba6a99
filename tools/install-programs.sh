#!/usr/bin/env bash
# Puts the built programs and the files their pages expect into the emulated
# machine's program folder, C:\Program Files\Orvane\, under the names the
# program uses. tools/install-programs.sh BUILD_DIR
set -euo pipefail
build=$1
root=${ORVANE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/orvane}
folder="$root/drive_c/Program Files/Orvane"
mkdir -p "$folder"
cp -f "$build/bin/Varn" "$folder/Varn.exe"
for program in installer uninstall; do
    if [[ -x "$build/bin/$program" ]]; then cp -f "$build/bin/$program" "$folder/$program.exe"; fi
done
cp -f "$build/bin/orvane-fonts.conf" "$folder/"
# The scanner control the installer registers: on this machine a marker
# that regsvr32 records in the registry; scanning itself goes through SANE.
echo "Orvane's scanner control: registered by regsvr32, scanning through SANE." \
    >"$folder/TwainControlX.ocx"
if [[ -d "$build/bin/program-files" ]]; then cp -f "$build/bin/program-files/"* "$folder/" 2>/dev/null || true; fi
echo "$folder"
