#!/usr/bin/env bash
# Redraws docs/virtual-light.png: the editor with docs/sample.lsSeq uploaded to the virtual light,
# which plays it, under a virtual X server. Run it again whenever either window changes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand_light_screenshot

# Folders of its own, so that nothing it starts meets the user's light or kept memory.
user_dir=$(mktemp -d)
trap 'rm -rf "$user_dir"' EXIT
mkdir -m 700 "$user_dir/runtime" "$user_dir/state"
XDG_RUNTIME_DIR=$user_dir/runtime XDG_STATE_HOME=$user_dir/state \
    QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1400x900x24" \
    build/tools/virtual-light/lumastrand_light_screenshot docs/sample.lsSeq docs/virtual-light.png
echo "Wrote docs/virtual-light.png"
