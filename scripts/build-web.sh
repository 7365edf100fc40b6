#!/bin/sh
# Builds the browser edition with Debian's emscripten: build-web.sh OUT makes a static site in
# OUT (index.html, its style sheet, its scripts with the WebAssembly inside, the icon) that
# works from any static host and opened from a local folder. No server code.
# Installs emscripten first when it is missing (with the other test tools).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
build="$root/build/cross-web"

command -v emcmake >/dev/null || "$root/scripts/install-deps.sh" test

# emscripten builds its C and C++ libraries on first use, into a writable cache (the packaged
# one is read-only; an empty EM_FROZEN_CACHE unfreezes). That first build takes 15 to 40
# minutes on two cores, so the cache lives outside the work tree and outlasts a fresh clone.
export EM_CACHE="${EM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halvane/emscripten-3.1.6}" EM_FROZEN_CACHE=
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

cp "$build/web/halvane-core.js" "$root/web/site/"* "$out/"
cp "$root/app/icons/org.example.halvane.WordGenerator.svg" "$out/icon.svg"
cp "$root/app/icons/org.example.halvane.WordGenerator-128.png" "$out/icon-128.png"
echo "Built the site in $out"
