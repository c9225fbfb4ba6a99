#!/usr/bin/env bash
# Installs the Debian 12 packages Orvane needs that are missing. Quick and
# silent when everything is there already. Run as root (or with sudo).
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config git clang-format
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev qt6-image-formats-plugins
    qt6-multimedia-dev
    libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libgif-dev
    libzip-dev libcurl4-openssl-dev libssl-dev libisofs-dev libburn-dev libsane-dev libasound2-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core
    googletest libgtest-dev poppler-utils python3-pyftpdlib python3-openssl openssl
    libimage-exiftool-perl libexif-dev golang-github-rwcarlsen-goexif-dev
    xvfb xauth x11-utils xdotool openbox
    xdg-utils unzip
)
# Extra packages a caller needs for one task only (the benchmarks' comparison tools).
PACKAGES+=("$@")

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
