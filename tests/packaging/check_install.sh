#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that exactly the listed files arrive
# (no test programs, benchmarks or static libraries), that each icon has the size its folder
# names, and that the desktop entry and the metainfo point at files and a file type that were
# installed.
#   check_install.sh <build folder> <list of installed files>
set -euo pipefail
build=$1
expected=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

if ! diff -u "$expected" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); then
    fail "installed files differ from $expected (- expected, + installed)"
fi

[ -x "$prefix/bin/lumastrand" ] || fail "bin/lumastrand is not executable"
[ -x "$prefix/bin/lumastrandctl" ] || fail "bin/lumastrandctl is not executable"
completion=$prefix/share/bash-completion/completions/lumastrandctl
bash -n "$completion" || fail "the bash completion does not parse"
grep -q 'complete -F _lumastrandctl lumastrandctl' "$completion" ||
    fail "the bash completion does not complete lumastrandctl"

# The installed tool finds the gallery installed beside it, with no help from the environment.
shows=$(env -i "$prefix/bin/lumastrandctl" shows) || fail "the installed lumastrandctl shows failed"
[ "$(echo "$shows" | cut -f3 | grep -c "^$prefix/share/lumastrand/shows/.*\.lsSeq$")" -ge 24 ] ||
    fail "the installed lumastrandctl lists fewer than 24 shows of its own: $shows"

for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    dims=${size/x/ x }
    file -b "$png" | grep -q "^PNG image data, $dims," ||
        fail "$png is not a $size PNG: $(file -b "$png")"
done

desktop=$(echo "$prefix"/share/applications/*.desktop)
desktop_id=$(basename "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "lumastrand %f" ] ||
    fail "Exec is '$exec_line', expected the bare program name taking one file"
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec names no installed program"
ls "$prefix"/share/icons/hicolor/*/apps/"$icon".{png,svg} >/dev/null 2>&1 ||
    fail "Icon '$icon' names no installed icon"

# The file type the entry opens is the one the package defines.
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
[ -n "$mime_type" ] || fail "the desktop entry declares no file type"
grep -q "<mime-type type=\"$mime_type\">" "$prefix"/share/mime/packages/*.xml ||
    fail "no installed shared-mime-info entry defines $mime_type"

metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
grep -q "<launchable type=\"desktop-id\">$desktop_id</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $desktop_id"
grep -q "<id>${desktop_id%.desktop}</id>" "$metainfo" ||
    fail "the metainfo id differs from the desktop entry's id"

exit $status
