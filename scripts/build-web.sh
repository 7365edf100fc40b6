#!/bin/sh
# Builds the browser edition with Debian's emscripten: build-web.sh OUT makes a static site in
# OUT (index.html, its style sheet, its scripts with the WebAssembly inside, the icon) that
# works from any static host and opened from a local folder. No server code.
# Installs emscripten first when it is missing.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
build="$root/build/cross-web"

command -v emcmake >/dev/null || "$root/scripts/install-deps.sh" web

# Debian's emscripten comes with its C and C++ libraries built, in each variant the page links
# (WebAssembly exceptions included), in a read-only cache: nothing of emscripten's own is
# compiled here. Were a variant missing, emscripten would stop and say which, instead of
# building its libraries for half an hour. The packaged cache, whatever the environment names.
unset EM_CACHE EM_FROZEN_CACHE
# Its optimiser needs acorn, which Debian installs for its own node only.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# WebAssembly's own exceptions in every library: the page catches a bad link or a failed save.
emcmake "$root/scripts/configure.sh" "$build" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-fwasm-exceptions" \
    -DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions \
    -DHALVANE_WERROR=ON \
    -DHALVANE_BUILD_GUI=OFF -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target halvane-core

# The page's files, then the page as the configure made it, with the version and release date
# filled in. Its icons are pictures, cheap to draw: the tab's and an iPhone's is the desktop
# icon, and a phone's home screen, which asks for at least 144 px, takes site/icon-192.png, the
# same drawing at 192 px.
cp "$build/web/halvane-core.js" "$root/web/site/"* "$out/"
cp "$build/generated/site/index.html" "$out/"
cp "$root/app/icons/org.example.halvane.WordGenerator-128.png" "$out/icon-128.png"
echo "Built the site in $out"
