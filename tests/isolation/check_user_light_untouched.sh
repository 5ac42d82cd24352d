#!/usr/bin/env bash
# Runs the suite's preload and light cases while a light of the user's plays, and checks that
# they never reached it: it still runs on its own socket, received no report, and its memory is
# the file it was, unchanged.
#   check_user_light_untouched.sh <build folder> <lumastrand-virtual-light>
set -euo pipefail
build=$1
light_program=$2

user=$(mktemp -d)
light_pid=
cleanup() {
    if [ -n "$light_pid" ]; then
        kill "$light_pid" 2>/dev/null || true
        wait "$light_pid" 2>/dev/null || true
    fi
    rm -rf "$user"
}
trap cleanup EXIT
mkdir -m 700 "$user/runtime"
mkdir -p "$user/state/lumastrand"
memory=$user/state/lumastrand/memory.txt
socket=$user/runtime/lumastrand-light.sock
cat >"$memory" <<'MEMORY'
count 2
playing 1
slot 0 F00F00F00F00F00F00F00F00 3 2
slot 1 00F00F00F00F00F00F00F00F 3 2
MEMORY

export XDG_RUNTIME_DIR=$user/runtime XDG_STATE_HOME=$user/state QT_QPA_PLATFORM=offscreen
LUMASTRAND_VDEV_MEMORY= LUMASTRAND_VDEV_LOG=$user/light.log "$light_program" 2>"$user/light.err" &
light_pid=$!
for _ in $(seq 200); do
    [ -S "$socket" ] && break
    sleep 0.05
done
[ -S "$socket" ] || { echo "FAIL: the user's light did not start: $(cat "$user/light.err")"; exit 1; }
memory_before=$(stat -c '%i %s %Y' "$memory"; sha256sum <"$memory")
socket_before=$(stat -c '%i' "$socket")

# Everything the suite starts inherits the user's folders, as under a desktop session.
ctest --test-dir "$build" -R '^(device|light)\.' --output-on-failure -j 2 >"$user/ctest.out" 2>&1 ||
    { cat "$user/ctest.out"; echo "FAIL: the cases failed while the user's light played"; exit 1; }

failed=0
kill -0 "$light_pid" 2>/dev/null || { echo "FAIL: the user's light is gone"; failed=1; }
[ "$(stat -c '%i' "$socket" 2>/dev/null)" = "$socket_before" ] ||
    { echo "FAIL: the user's light lost its socket"; failed=1; }
[ ! -s "$user/light.log" ] ||
    { echo "FAIL: the user's light received reports:"; head -5 "$user/light.log"; failed=1; }
[ "$(stat -c '%i %s %Y' "$memory"; sha256sum <"$memory")" = "$memory_before" ] ||
    { echo "FAIL: the user's memory changed:"; cat "$memory"; failed=1; }
extra=$(find "$user/state" -newer "$user/light.err" -not -name memory.txt.lock -not -type d)
[ -z "$extra" ] || { echo "FAIL: files appeared in the user's state folder: $extra"; failed=1; }
[ "$failed" = 0 ] && echo "The user's light and memory were left alone ($(grep -c 'Passed' "$user/ctest.out") cases)."
exit "$failed"
