#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the editor need.
# Does nothing when they are all present, so repeated runs stay fast.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev libhidapi-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-wine
    clang libclang-rt-14-dev clang-format
    xvfb xauth desktop-file-utils appstream dpkg-dev file
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
