#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks its control fields and its
# contents: the installed files under /usr, stripped programs, the udev postinst; for the
# hardened packaging build also the programs' hardening and lintian's verdict.
#   check_deb.sh <build folder> <list of installed files> <accepted lintian tags | -> [hardened]
set -euo pipefail
build=$(cd "$1" && pwd)
expected=$2
accepted_tags=$3
hardened=${4:-}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
    cat "$out/cpack.log"
    exit 1
}
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || {
    echo "FAIL: expected one package, got: ${debs[*]}"
    exit 1
}
deb=${debs[0]}

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumastrand ] || fail "Package is '$(field Package)'"
[[ "$(field Maintainer)" == *@example.com* ]] || fail "Maintainer is '$(field Maintainer)'"

# A relation field is a comma-separated list; each entry may carry a version and alternatives.
packages_of() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sed '/^$/d'; }
# field: the packages it must name (fonts-wine: Tahoma, without which the grid's text runs
# together; qt6-wayland: native Wayland windows)
relations=(
    "Depends:libqt6widgets6 libqt6gui6 libqt6core6 libhidapi-hidraw0 libxcb1 libgif7 libpng16-16 libc6 libstdc++6 fonts-wine"
    "Recommends:qt6-wayland bash-completion"
)
for relation in "${relations[@]}"; do
    name=${relation%%:*}
    for package in ${relation#*:}; do
        packages_of "$name" | grep -qx "$package" || fail "$name lacks $package: $(field "$name")"
    done
done

twice=$(packages_of Depends | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names these more than once: $twice"

if ! diff -u <(sed 's|^|usr/|' "$expected") \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | LC_ALL=C sort); then
    fail "packaged files differ from $expected (- expected, + packaged)"
fi

mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
programs=(usr/bin/lumastrand usr/bin/lumastrandctl)
for program in "${programs[@]}"; do
    file -b "$out/root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
dpkg-deb -I "$deb" postinst >/dev/null 2>&1 || fail "the package has no postinst"
grep -qx 'License: MIT' "$out/root/usr/share/doc/lumastrand/copyright" ||
    fail "the copyright file names no MIT licence"
changelog_top=$(zcat "$out/root/usr/share/doc/lumastrand/changelog.Debian.gz" | sed -n 1p)
[[ "$changelog_top" == "lumastrand ($(field Version)) "* ]] ||
    fail "changelog.Debian.gz begins '$changelog_top', not with version $(field Version)"

if [ "$hardened" != hardened ]; then
    exit $status
fi

# what | command | pattern its output must match
hardening=(
    "position-independent executable|file -b|pie executable"
    "read-only relocations (relro)|readelf -lW|GNU_RELRO"
    "immediate binding (now)|readelf -dW|BIND_NOW"
    "stack protector|readelf --dyn-syms -W|__stack_chk_fail"
    "fortified functions|readelf --dyn-syms -W|__[a-z_]*_chk@"
)
for program in "${programs[@]}"; do
    for check in "${hardening[@]}"; do
        IFS='|' read -r what command pattern <<<"$check"
        # Read the whole output first: grep -q ending early would fail the pipe under pipefail.
        output=$($command "$out/root/$program")
        grep -Eq "$pattern" <<<"$output" || fail "$program lacks $what"
    done
done

# lintian fails the package on any error, and on any warning not accepted in $accepted_tags.
lintian --fail-on none --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || {
    fail "lintian did not run: $(cat "$out/lintian.log")"
}
if grep -q '^E: ' "$out/lintian.log"; then
    fail "lintian reports errors:"
    grep '^E: ' "$out/lintian.log"
fi
accepted=$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$accepted_tags")
while read -r line; do
    tag=$(awk '{print $3}' <<<"$line")
    grep -qx "$tag" <<<"$accepted" || fail "lintian warning not accepted: $line"
done < <(grep '^W: ' "$out/lintian.log" || true)
exit $status
