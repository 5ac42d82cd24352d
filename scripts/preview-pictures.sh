#!/usr/bin/env bash
# Redraws the pictures of the show in the README from docs/sample.lsSeq: docs/preview.png (the
# editor's preview window, under a virtual X server), docs/sample.gif (the animation that
# lumastrandctl render and View, Export Animation write) and docs/sample-table.png (render's
# still picture), and docs/gallery.png (View, Show Gallery). Run it again when the preview, the
# gallery or the exports change.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand_preview_screenshot \
    lumastrand_gallery_screenshot gallery lumastrandctl

# Folders of its own, so that nothing it starts meets the user's light or kept memory.
user_dir=$(mktemp -d)
trap 'rm -rf "$user_dir"' EXIT
mkdir -m 700 "$user_dir/runtime" "$user_dir/state"
XDG_RUNTIME_DIR=$user_dir/runtime XDG_STATE_HOME=$user_dir/state QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    build/tools/screenshot/lumastrand_preview_screenshot docs/sample.lsSeq docs/preview.png
XDG_RUNTIME_DIR=$user_dir/runtime XDG_STATE_HOME=$user_dir/state QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    build/ui/lumastrand_gallery_screenshot docs/gallery.png
build/ctl/lumastrandctl render --force docs/sample.lsSeq docs/sample.gif
build/ctl/lumastrandctl render --force docs/sample.lsSeq docs/sample-table.png
echo "Wrote docs/preview.png, docs/gallery.png, docs/sample.gif and docs/sample-table.png"
