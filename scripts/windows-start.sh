#!/usr/bin/env bash
# Starts the Windows editor of an unpacked zip under Wine on the X display in $DISPLAY, waits
# for its main window and ends it; with a second argument, first saves a PNG picture of the
# window there. scripts/windows.sh runs it under xvfb-run.
#   scripts/windows-start.sh <unpacked folder> [picture.png]
set -euo pipefail
folder=$1
picture=${2:-}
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

if [ -n "$picture" ]; then
    # The window paints after it maps.
    sleep 3
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$picture"
    echo "Wrote $picture"
fi
