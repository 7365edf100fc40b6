#!/bin/sh
# Runs a command as a screen reader's session would see it: on a virtual X display (Xvfb), with
# a private session bus and at-spi2-core's accessibility bus and registry, and Qt programs
# started with their accessibility on. Exits 77 (skipped) when one of those tools is missing.
#   on_accessibility_bus.sh COMMAND [ARGUMENTS...]
set -u

if [ "${1:-}" != "--inside" ]; then
    for tool in Xvfb xprop dbus-run-session /usr/libexec/at-spi-bus-launcher "$1"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "on_accessibility_bus.sh: $tool is missing (scripts/install-deps.sh test)" >&2
            exit 77
        fi
    done
    # Never hang: the whole session has two minutes.
    exec timeout -k 5 120 dbus-run-session -- "$0" --inside "$@"
fi
shift

runtime=$(mktemp -d)
# Xvfb picks a free display itself and names it: tests that run side by side never race for
# one, as they do with xvfb-run's guess. Without -noreset the server starts over each time its
# last client leaves, and a program connecting just then (after the check below) is refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$runtime/display" 2>/dev/null &
xvfb=$!
# The server is waited for as it ends: one still closing down removes the socket of the display
# that the next test's server has just taken under the same number.
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb"; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
if ! [ -s "$runtime/display" ]; then
    echo "on_accessibility_bus.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(cat "$runtime/display")"
# The display must take clients before the program starts.
for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done
if ! xprop -root >/dev/null 2>&1; then
    echo "on_accessibility_bus.sh: display $DISPLAY takes no clients" >&2
    exit 1
fi

export XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill "$launcher" "$xvfb" 2>/dev/null; wait "$xvfb"; rm -rf "$runtime"' EXIT
"$@"
