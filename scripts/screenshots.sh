#!/bin/sh
# Takes the screenshots that README.md shows: builds the program if needed, starts it on a
# virtual X display (Xvfb, 96 dpi) with the project's fonts under JWM, a window manager that
# honours each window's title-bar buttons (the About box has only a close box), and saves
#   docs/screenshots/about-box.png     the About box as the program opens
#   docs/screenshots/main-window.png   the main window after one "Make Zhor -- Canon"
# The build folder is build/release, as for run.sh; HALVANE_BUILD_DIR chooses another.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVANE_BUILD_DIR:-$root/build/release}
shots="$root/docs/screenshots"

if [ "${1:-}" != "--on-display" ]; then
    missing=""
    for tool in xvfb-run:xvfb xauth:xauth jwm:jwm xdotool:xdotool import:imagemagick; do
        command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool#*:}"
    done
    if [ -n "$missing" ]; then
        echo "screenshots.sh needs the Debian packages:$missing" >&2
        exit 1
    fi
    "$root/scripts/install-deps.sh" run
    "$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Release \
        -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target zhorword
    mkdir -p "$shots"
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" "$0" --on-display
fi

# From here on, on the virtual display.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb
# Title bars in a plain, modest style, so that the long caption of the main window fits.
cat >"$runtime/jwmrc" <<'EOF'
<?xml version="1.0"?>
<JWM>
    <WindowStyle decorations="flat">
        <Font>Liberation Sans-9:bold</Font>
        <Width>4</Width>
        <Height>22</Height>
        <Corner>0</Corner>
        <Foreground>#FFFFFF</Foreground>
        <Background>#7A96DF</Background>
        <Active>
            <Foreground>#FFFFFF</Foreground>
            <Background>#0A246A:#3A6EA5</Background>
        </Active>
    </WindowStyle>
    <FocusModel>click</FocusModel>
</JWM>
EOF
jwm -f "$runtime/jwmrc" >/dev/null 2>&1 &
window_manager=$!
program=""
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    kill "$window_manager" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT

# Waits for a window whose title starts with $1 and prints its id.
window_titled() {
    tries=0
    until id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "screenshots.sh: no window \"$1\" appeared" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "$id"
}

# The window with the frame the window manager gave it, once it has settled and painted.
shoot() {
    sleep 1
    import -window "$1" -frame "$2"
    echo "saved $2"
}

until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.1; done

"$build/app/zhorword" &
program=$!

about=$(window_titled "About Halvane Alien Word Gen")
shoot "$about" "$shots/about-box.png"
xdotool windowactivate --sync "$about" key Return

main=$(window_titled "Halvane Alien Word Gen by Brannoc")
xdotool windowactivate --sync "$main"
# "Make Zhor -- Canon" lies at 464, 16 in the window and is 155 x 25.
xdotool mousemove --window "$main" 541 28 click 1 mousemove --window "$main" 300 470
shoot "$main" "$shots/main-window.png"
