#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise it
# prints the exact line to run and stops.
set -euo pipefail

PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev libpng-dev libboost-dev fonts-dejavu-core libegl-dev libegl-mesa0 libgl1-mesa-dri libepoxy-dev libsdl2-dev libx11-dev libxtst-dev xvfb xauth python3)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
fi
