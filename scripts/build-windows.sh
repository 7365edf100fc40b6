#!/bin/sh
# Cross-builds the command-line tool for 64-bit Windows, as one static executable that needs no
# DLL beside it:  build-windows.sh OUT  makes OUT/halvane-words.exe.
# Installs Debian's mingw-w64 first when it is missing.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
build="$root/build/cross-windows"

command -v x86_64-w64-mingw32-g++-posix >/dev/null || "$root/scripts/install-deps.sh" windows

# Static libgcc, libstdc++ and winpthread: the .exe runs on a bare Windows. -O2 as in the Linux
# build: at -O3 g++ 12 warns falsely (-Wrestrict) inside std::string.
"$root/scripts/configure.sh" "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-static -s" \
    -DHALVANE_WERROR=ON \
    -DHALVANE_BUILD_GUI=OFF -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target halvane-words
cp "$build/cli/halvane-words.exe" "$out/halvane-words.exe"
echo "Built $out/halvane-words.exe"
