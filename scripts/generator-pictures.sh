#!/usr/bin/env bash
# Redraws the README's pictures of the pattern generators: docs/generator.png (the editor's
# Generate Pattern window, under a virtual X server) and docs/generated.gif, one round of three
# generated shows one after another (a rainbow, a comet and a fire), made by lumastrandctl
# generate and drawn by lumastrandctl render. Run it again when the window or a generator changes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand_generator_screenshot lumastrandctl

# Folders of its own, so that nothing it starts meets the user's light or kept memory.
user_dir=$(mktemp -d)
trap 'rm -rf "$user_dir"' EXIT
mkdir -m 700 "$user_dir/runtime" "$user_dir/state"
XDG_RUNTIME_DIR=$user_dir/runtime XDG_STATE_HOME=$user_dir/state QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1400x900x24" \
    build/tools/screenshot/lumastrand_generator_screenshot docs/sample.lsSeq docs/generator.png

ctl=build/ctl/lumastrandctl
$ctl generate rainbow --slots 0-23 - |
    $ctl generate comet --slots 24-39 --colours 0AF --from - --set-last - |
    $ctl generate fire --slots 40-63 --seed 7 --from - --set-last "$user_dir/three.lsSeq"
$ctl render --force "$user_dir/three.lsSeq" docs/generated.gif
echo "Wrote docs/generator.png and docs/generated.gif"
