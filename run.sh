#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
#   ./run.sh                     with the real device over USB
#   ./run.sh --virtual-device    with the simulated device instead (no hardware needed), shown
#                                playing in the virtual light's window
set -euo pipefail
cd "$(dirname "$0")"

# The editor refuses to start without a display (it prints the same line); say so before
# installing and building anything.
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "lumastrand: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a display" >&2
    exit 1
fi

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target lumastrand lumastrandctl

if [ "${1:-}" = "--virtual-device" ]; then
    cmake --build build -j "$jobs" --target lumastrand_virtual_device lumastrand-virtual-light
    # Its own session: the light goes on playing when the editor ends, as a real one does. A
    # light that is already running is kept; the new one says so and exits.
    setsid build/tools/virtual-light/lumastrand-virtual-light </dev/null >/dev/null &
    export LD_PRELOAD="$PWD/build/tools/virtual-device/liblumastrand_virtual_device.so${LD_PRELOAD:+:$LD_PRELOAD}"
fi
exec build/ui/lumastrand
