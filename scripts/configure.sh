#!/bin/sh
# Configures a build folder with Ninja, unless it was already configured with another generator.
#   configure.sh BUILD_DIR [cmake options...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
if [ -f "$build/CMakeCache.txt" ]; then
    exec cmake -S "$root" -B "$build" "$@"
fi
exec cmake -S "$root" -B "$build" -G Ninja "$@"
