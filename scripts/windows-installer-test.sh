#!/usr/bin/env bash
# Tries the Windows installer under Wine in a fresh prefix with a home folder of its own (and
# Wine's menu builder off), so that nothing reaches the desktop of the machine that builds:
# an older version installed first is replaced; the silent install puts exactly the zip's files
# in place with the Start menu shortcut (starting in the user's Documents), the uninstall entry
# and the .lsSeq association; the installed tool runs; a double-clicked sequence file opens in
# the installed editor, whose window shows the file and the icon; the editor started as its
# Start menu shortcut starts it shows its texts in Tahoma; while it runs the silent uninstall
# fails and removes nothing; afterwards it removes all of it, keeps the user's sequence file and
# leaves a file of the user's in the program's folder; the installer run by hand shows its Welcome
# page and offers on its Finish page to run the editor, which then starts, and to show the README.
# scripts/windows.sh runs it under xvfb-run.
#   scripts/windows-installer-test.sh <setup.exe> <stage folder> <version> <icon> <checks folder>
#       <WINEPATH of the checks> [installer.png editor.png]
# The checks folder holds windows_probe.exe and windows_picture_check.exe, which need the DLLs
# on the given WINEPATH.
set -euo pipefail
setup=$1
stage=$2
version=$3
icon=$4
checks=$5
checks_winepath=$6
picture=${7:-}
editor_picture=${8:-}

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
unset WINEPATH
mkdir -p "$HOME"
wine=/usr/lib/wine/wine64
editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "windows-installer-test.sh: $*" >&2
    failures=$((failures + 1))
}

# The older version: a few files, one of which this version does not have.
older_stage=$work/older/LumaStrand
mkdir -p "$older_stage/licenses"
cp "$stage/licenses/lumastrand.txt" "$older_stage/licenses/"
echo "older" >"$older_stage/older-only.txt"
older_setup=$work/older-setup.exe
(cd "$root" && source scripts/windows-installer.sh &&
    windows_installer "$older_stage" "$icon" 1.10 "$older_setup")

"$wine" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
# Tahoma, which every supported Windows has in its fonts folder; Wine brings none of its own there.
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
installed="$WINEPREFIX/drive_c/Program Files/LumaStrand"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
shortcut="$start_menu/LumaStrand Sequence Creator.lnk"
documents="$WINEPREFIX/drive_c/users/$user/Documents"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LumaStrand'

setup_title="LumaStrand Sequence Creator $version Setup"
windows_path() { echo "Z:${1//\//\\}"; }
# The helpers, with the build's DLLs; the installed programs run without them.
probe() { WINEPATH=$checks_winepath "$wine" "$(windows_path "$checks/windows_probe.exe")" "$@" | tr -d '\r'; }
shortcut_windows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\LumaStrand Sequence Creator.lnk'

reg_value() { # key value: the value's data, empty when the key or the value is missing
    "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
has_key() { "$wine" reg query "$1" >/dev/null 2>&1; }
# The X window whose title starts with the editor's caption, waited for up to 60 seconds.
editor_window() {
    local window
    for _ in $(seq 1 120); do
        window=$(xwininfo -root -tree 2>/dev/null |
            awk 'index($0, "\"USB LumaStrand - Sequence Creator") { print $1; exit }')
        if [ -n "$window" ]; then
            echo "$window"
            return
        fi
        sleep 0.5
    done
}

if [ -n "$picture" ]; then
    # The installer's first page, as a user sees it.
    "$wine" "$setup" >/dev/null 2>&1 &
    installer_pid=$!
    window=
    for _ in $(seq 1 120); do
        window=$(xwininfo -root -tree 2>/dev/null |
            awk -v title="\"$setup_title" 'index($0, title) { print $1; exit }')
        [ -n "$window" ] && break
        sleep 0.5
    done
    if [ -n "$window" ]; then
        sleep 3
        xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$picture"
        echo "Wrote $picture"
    else
        fail "the installer showed no window"
    fi
    kill "$installer_pid" 2>/dev/null || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w
fi

# An older version, with a file this one no longer has, is replaced by the new one.
"$wine" "$older_setup" /S
[ -f "$installed/older-only.txt" ] || fail "the older version did not install"
"$wine" "$setup" /S
[ -e "$installed/older-only.txt" ] && fail "the older version's file stayed after the upgrade"

# Exactly the zip's files, byte for byte, and the uninstaller.
expected=$( (cd "$stage" && find . -type f | sed 's|^\./||'; echo uninstall.exe) | LC_ALL=C sort)
actual=$(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$expected" = "$actual" ] ||
    fail "installed files differ from the zip's: $(diff <(echo "$expected") <(echo "$actual") || true)"
while read -r file; do
    cmp -s "$stage/$file" "$installed/$file" || fail "$file differs from the zip's"
done < <(cd "$stage" && find . -type f)
[ -f "$shortcut" ] || fail "no Start menu shortcut"
# The shortcut starts the editor in each user's own documents, not in the program's folder.
shortcut_fields=$(probe shortcut "$shortcut_windows" || true)
[ "$shortcut_fields" = $'C:\\Program Files\\LumaStrand\\lumastrand.exe\n%USERPROFILE%\\Documents' ] ||
    fail "the shortcut's target and working folder are: $shortcut_fields"
[ -e "$WINEPREFIX/drive_c/users/Public/Desktop/LumaStrand Sequence Creator.lnk" ] &&
    fail "a desktop shortcut, which is off by default"

# The uninstall entry.
for value in "DisplayName=LumaStrand Sequence Creator" "DisplayVersion=$version" \
    "Publisher=The LumaStrand Sequencer developers" \
    'DisplayIcon=C:\Program Files\LumaStrand\lumastrand.exe,0' \
    'UninstallString="C:\Program Files\LumaStrand\uninstall.exe"'; do
    data=$(reg_value "$uninstall_key" "${value%%=*}")
    [ "$data" = "${value#*=}" ] || fail "uninstall entry ${value%%=*} is '$data', not '${value#*=}'"
done
size=$(reg_value "$uninstall_key" EstimatedSize)
installed_kb=$(du -sk "$installed" | cut -f1)
# EstimatedSize is in KB; du counts blocks, so allow a little.
if [ -z "$size" ] || [ $((size)) -lt $((installed_kb * 9 / 10)) ] || [ $((size)) -gt $((installed_kb * 11 / 10)) ]; then
    fail "uninstall entry EstimatedSize is '$size' KB, the folder $installed_kb KB"
fi

# The tool runs from its folder.
tool_version=$("$wine" "$installed/lumastrandctl.exe" --version 2>&1 | tr -d '\r')
[ "$tool_version" = "lumastrandctl $version" ] ||
    fail "lumastrandctl.exe --version says '$tool_version'"

# A double-click on a sequence file (Explorer's open verb) opens it in the installed editor.
association=$("$wine" reg query 'HKLM\Software\Classes\.lsSeq' /ve 2>/dev/null | tr -d '\r' |
    awk '$1 == "(Default)" { print $3 }')
[ "$association" = LumaStrand.Sequence ] || fail ".lsSeq is associated with '$association'"
mkdir -p "$documents"
sequence="$documents/My Grüße-光.lsSeq"
cp "$root/docs/sample.lsSeq" "$sequence"
"$wine" start /unix "$sequence" >/dev/null 2>&1 &
editor_pid=$!
window=$(editor_window)
if [ -z "$window" ]; then
    fail "the double-clicked file opened no editor window"
else
    # The file is opened just after the window shows.
    expected_title="USB LumaStrand - Sequence Creator v$version (C:\\users\\$user\\Documents\\My Grüße-光.lsSeq)"
    for _ in $(seq 1 40); do
        # xprop shows a backslash as two.
        title=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME |
            sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
        [ "$title" = "$expected_title" ] && break
        sleep 0.5
    done
    [ "$title" = "$expected_title" ] || fail "the editor's title is '$title', not '$expected_title'"
    # The window's icon is the program's own: its 32x32 image as Wine hands it to X is, pixel for
    # pixel, the .ico's (fully transparent pixels aside, whose colour does not count).
    icotool -x --width=32 --output="$work/icon32.png" "$icon"
    numbers() { tail -n +4 | tr -s ' \n' '\n\n' | sed '/^$/d'; }
    pngtopnm "$work/icon32.png" | pnmtoplainpnm | numbers >"$work/icon32.rgb"
    pngtopnm -alpha "$work/icon32.png" | pnmtoplainpnm | numbers >"$work/icon32.alpha"
    xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -s ', ' '\n\n' |
        sed '/^$/d' >"$work/window-icon"
    differing=$(awk -v rgb="$work/icon32.rgb" -v alpha="$work/icon32.alpha" '
        { icon[NR] = $1 }
        END {
            for (at = 1; at < NR; at += 2 + icon[at] * icon[at + 1])
                if (icon[at] == 32 && icon[at + 1] == 32) { start = at + 2; break }
            if (!start) { print "no 32x32 image"; exit }
            differing = 0
            for (i = 0; i < 32 * 32; ++i) {
                getline r < rgb; getline g < rgb; getline b < rgb; getline a < alpha
                argb = icon[start + i]
                if (a == 0 && int(argb / 16777216) == 0) continue
                if (argb != ((a * 256 + r) * 256 + g) * 256 + b) ++differing
            }
            print differing
        }' "$work/window-icon")
    [ "$differing" = 0 ] || fail "the editor's window icon is not the program's: $differing"
    echo "The installed editor opened the double-clicked file: $title"
fi
kill "$editor_pid" 2>/dev/null || true
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
editor_pid=

# Started as the Start menu starts it: the shortcut's target in its working folder, on drive C:.
# Its window shows the Fade / Hold Time box's text and the grid's labels in Tahoma.
# Not through probe's pipe: the editor would hold it open.
WINEPATH=$checks_winepath "$wine" "$(windows_path "$checks/windows_probe.exe")" start \
    "$shortcut_windows" >/dev/null 2>&1 || fail "the shortcut started nothing"
window=$(editor_window)
if [ -z "$window" ]; then
    fail "the editor started from its shortcut showed no window"
else
    # The window paints after it maps.
    sleep 3
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$work/start-menu.png"
    if WINEPATH=$checks_winepath "$wine" "$(windows_path "$checks/windows_picture_check.exe")" \
        "$(windows_path "$work/start-menu.png")" 2>&1 | tr -d '\r'; then
        echo "The editor started from its shortcut shows its texts in Tahoma"
    else
        fail "the editor started from its shortcut does not show its texts in Tahoma"
    fi
    if [ -n "$editor_picture" ]; then
        cp "$work/start-menu.png" "$editor_picture"
        echo "Wrote $editor_picture"
    fi
fi

# The silent uninstall, run in place (_?=) so that it can be waited for; the uninstaller stays,
# as it cannot remove itself while it runs.
printf '"C:\\Program Files\\LumaStrand\\uninstall.exe" /S _?=C:\\Program Files\\LumaStrand\r\n' \
    >"$work/uninstall.bat"
uninstall() { "$wine" cmd /c "$(sed 's|/|\\|g; s|^|Z:|' <<<"$work/uninstall.bat")" >/dev/null 2>&1; }

# While the editor runs, the silent uninstall fails and removes nothing.
status=0
uninstall || status=$?
[ "$status" = 2 ] || fail "the uninstall with the editor running ended with $status, not 2"
actual=$(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$expected" = "$actual" ] ||
    fail "the uninstall with the editor running changed the files: $(diff <(echo "$expected") <(echo "$actual") || true)"
[ -f "$shortcut" ] || fail "the uninstall with the editor running removed the shortcut"
has_key "$uninstall_key" || fail "the uninstall with the editor running removed its entry"
has_key 'HKLM\Software\Classes\.lsSeq' || fail "the uninstall with the editor running removed .lsSeq"
echo "While the editor runs, the silent uninstall ends with $status and removes nothing"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w

# Once it is closed, all that was installed goes; a file of the user's stays, with the folder.
echo "the user's own" >"$installed/My animation.gif"
uninstall || fail "the uninstall ended with $?"
left=$(cd "$installed" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
[ "$left" = $'My animation.gif\nuninstall.exe' ] || fail "the uninstall left: $left"
[ -e "$shortcut" ] && fail "the Start menu shortcut stayed"
has_key "$uninstall_key" && fail "the uninstall entry stayed"
has_key 'HKLM\Software\Classes\.lsSeq' && fail "the .lsSeq association stayed"
has_key 'HKLM\Software\Classes\LumaStrand.Sequence' && fail "the LumaStrand.Sequence class stayed"
[ -f "$sequence" ] || fail "the user's sequence file in Documents was removed"

# Run by hand: the Welcome page, the licence, the choices, the folder, then the Finish page with
# its two offers; Finish with "Run" ticked starts the editor.
"$wine" "$setup" >/dev/null 2>&1 &
pages=(
    "wait-text:Welcome to LumaStrand Sequence Creator $version Setup" "click:&Next >"
    "click:I &Agree" "click:&Next >" "click:&Install"
    "wait-text:Completing LumaStrand Sequence Creator $version Setup"
    "wait-text:&Run LumaStrand Sequence Creator" "wait-text:&Show README" "click:&Finish"
)
for step in "${pages[@]}"; do
    if ! probe "${step%%:*}" "$setup_title" "${step#*:}"; then
        fail "the installer run by hand: no ${step#*:}"
        break
    fi
done
if [ -n "$(editor_window)" ]; then
    echo "The installer run by hand shows its Welcome and Finish pages; Finish started the editor"
else
    fail "Finish with Run ticked started no editor"
fi
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "The installer installs, upgrades and uninstalls under Wine"
