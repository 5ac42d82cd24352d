#!/usr/bin/env bash
# Redraws docs/virtual-light.png: the editor with docs/sample.lsSeq uploaded to the virtual light,
# which plays it, under a virtual X server. Run it again whenever either window changes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand_light_screenshot

QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1400x900x24" \
    build/tools/virtual-light/lumastrand_light_screenshot docs/sample.lsSeq docs/virtual-light.png
echo "Wrote docs/virtual-light.png"
