#!/bin/sh
# Runs a command as a screen reader's session would see it: on a virtual X display (Xvfb), with
# a private session bus and at-spi2-core's accessibility bus and registry, and Qt programs
# started with their accessibility on. Exits 77 (skipped) when one of those tools is missing.
#   on_accessibility_bus.sh COMMAND [ARGUMENTS...]
set -u

if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xauth dbus-run-session /usr/libexec/at-spi-bus-launcher "$1"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "on_accessibility_bus.sh: $tool is missing (scripts/install-deps.sh test)" >&2
            exit 77
        fi
    done
    # Never hang: the whole session has two minutes.
    exec timeout -k 5 120 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" \
        dbus-run-session -- "$0" --inside "$@"
fi
shift

runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill "$launcher" 2>/dev/null; rm -rf "$runtime"' EXIT
"$@"
