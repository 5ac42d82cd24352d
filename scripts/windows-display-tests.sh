#!/usr/bin/env bash
# The Windows tests that need a display, run under Wine on the X display in $DISPLAY: the tool's
# output read back from a console's screen (Wine's console has one only on a display), and the
# text-fit test at the display scales 1, 1.25 and 1.5 (Wine's LogPixels 96, 120, 144), after
# which the prefix is set back to 96. scripts/windows.sh runs it under xvfb-run, with its Wine
# prefix and WINEPATH, from the Windows build folder.
#   scripts/windows-display-tests.sh
set -euo pipefail
wine=/usr/lib/wine/wine64
program=display-tests/windows_text_fit_tests.exe

set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    # Read when Wine starts.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w
}
trap 'set_dpi 96' EXIT

failed=()
# A Wine started without a display keeps its console without a screen: start it anew here.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
echo "== tests/ctl/ctl_tests.exe, console output (under Wine, on a display)"
# Skipped counts as failed here, where the console has a screen.
if ! output=$("$wine" tests/ctl/ctl_tests.exe --gtest_filter='ToolOnWindows.*' --gtest_brief=1 2>&1) ||
    grep -q 'Skipped' <<<"$output"; then
    failed+=("the tool's console output")
fi
grep -v 'FS volume label and serial' <<<"$output" || true
for scale in 96:1 120:1.25 144:1.5; do
    set_dpi "${scale%%:*}"
    echo "== text fit at display scale ${scale#*:} (under Wine)"
    # Wine's line about a volume label it cannot read (the file dialog asks for it) left out.
    if ! "$wine" "$program" --scale="${scale#*:}" --gtest_brief=1 \
        2> >(grep -v 'FS volume label and serial' >&2); then
        failed+=("text fit at scale ${scale#*:}")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "windows-display-tests.sh: failed: ${failed[*]}" >&2
    exit 1
fi
