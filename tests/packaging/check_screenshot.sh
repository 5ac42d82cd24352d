#!/usr/bin/env bash
# The screenshot tool loads the documentation's sample sequence and writes a picture of the
# whole main window.
#   check_screenshot.sh <lumastrand_screenshot> <sample sequence>
set -euo pipefail
tool=$1
sample=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$tool" "$sample" "$out/window.png"

read -r width height < <(file -b "$out/window.png" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
if [ -z "${width:-}" ] || [ "$width" -lt 1196 ] || [ "$height" -lt 308 ]; then
    echo "FAIL: not a picture of the whole window: $(file -b "$out/window.png")"
    exit 1
fi
