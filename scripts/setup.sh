#!/usr/bin/env bash
# Installs the Debian packages the project needs. Does nothing when they are all present, so
# repeated runs stay fast.
#   scripts/setup.sh          what building and running the editor needs (./run.sh)
#   scripts/setup.sh --test   that, and the test, fuzz and packaging tools (./test.sh)
#   scripts/setup.sh --windows  the MinGW-w64 cross compiler, Wine and what the Windows build
#                               and its zip need (scripts/windows.sh)
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev libhidapi-dev libxcb1-dev libgif-dev libpng-dev zlib1g-dev
    fonts-wine
)
# umockdev: the tests of the system's hidapi on simulated /dev/hidraw nodes (tests/hidraw).
# groff-base renders the manual page to compare it with its plain text (scripts/manual-text.sh).
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev groff-base
    clang libclang-rt-14-dev clang-format
    xvfb xauth desktop-file-utils shared-mime-info appstream dpkg-dev file librsvg2-bin lintian
    umockdev libumockdev-dev
)
# Qt for MinGW and hidapi's source are not Debian packages; scripts/windows.sh takes them from
# ../shared/windows; Qt's host tools (moc, rcc) are Debian's. The -posix compiler, because Qt
# needs its threads. X tools to see the zip's editor start under Wine and take its picture.
# rsvg-convert and icotool make the programs' .ico, NSIS the installer, wrestool reads the
# resources back. fonts-wine's Tahoma goes into the installer check's Wine prefix, where Windows
# has its own.
WINDOWS_PACKAGES=(
    cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 googletest
    xz-utils zip unzip xvfb xauth x11-utils x11-apps netpbm qt6-base-dev
    librsvg2-bin icoutils nsis fonts-wine
)

if [ "${1:-}" = "--test" ]; then
    PACKAGES+=("${TEST_PACKAGES[@]}")
elif [ "${1:-}" = "--windows" ]; then
    PACKAGES=("${WINDOWS_PACKAGES[@]}")
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--test | --windows]" >&2
    exit 2
fi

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
