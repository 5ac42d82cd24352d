#!/usr/bin/env bash
# Starts the Windows editor of an unpacked zip under Wine on the X display in $DISPLAY, waits
# for its main window and ends it. scripts/windows.sh runs it under xvfb-run.
#   scripts/windows-start.sh <unpacked folder>
set -euo pipefail
folder=$1
caption="USB LumaStrand - Sequence Creator"

# Only the zip's own DLLs: the build's folders must not help it start.
unset WINEPATH
/usr/lib/wine/wine64 "$folder/lumastrand.exe" >/dev/null 2>&1 &
editor=$!
trap 'kill "$editor" 2>/dev/null; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

window=
for _ in $(seq 1 120); do
    window=$(xwininfo -root -tree 2>/dev/null | awk -v caption="\"$caption" "index(\$0, caption) { print \$1; exit }")
    [ -n "$window" ] && break
    if ! kill -0 "$editor" 2>/dev/null; then
        echo "windows-start.sh: lumastrand.exe ended before showing its window" >&2
        exit 1
    fi
    sleep 0.5
done
if [ -z "$window" ]; then
    echo "windows-start.sh: no window \"$caption\" after 60 seconds" >&2
    exit 1
fi
echo "lumastrand.exe shows its main window under Wine"

