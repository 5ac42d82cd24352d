#!/usr/bin/env bash
# Redraws docs/screenshot.png: the main window with docs/sample.lsSeq in it, started under a
# virtual X server. Run it again whenever the window changes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand_screenshot

runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT
XDG_RUNTIME_DIR=$runtime_dir QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    build/tools/screenshot/lumastrand_screenshot docs/sample.lsSeq docs/screenshot.png
echo "Wrote docs/screenshot.png"
