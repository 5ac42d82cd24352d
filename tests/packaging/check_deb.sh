#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks its control fields and its
# contents: the installed files under /usr, a stripped program, and the udev postinst.
#   check_deb.sh <build folder> <list of installed files>
set -euo pipefail
build=$(cd "$1" && pwd)
expected=$2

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

# Depends is a comma-separated list; each entry may carry a version and alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libhidapi-hidraw0 libc6 libstdc++6; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
[ "$(field Recommends)" = fonts-wine ] || fail "Recommends is '$(field Recommends)'"

if ! diff -u <(sed 's|^|usr/|' "$expected") \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | LC_ALL=C sort); then
    fail "packaged files differ from $expected (- expected, + packaged)"
fi

mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
file -b "$out/root/usr/bin/lumastrand" | grep -q ', stripped' || fail "usr/bin/lumastrand is not stripped"
dpkg-deb -I "$deb" postinst >/dev/null 2>&1 || fail "the package has no postinst"

exit $status
