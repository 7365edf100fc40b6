#!/bin/sh
# Builds the program and starts it (installs the Debian packages it needs first). Arguments
# go to the program (Qt's standard options, such as -style Fusion).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
"$root/scripts/install-deps.sh" run
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Release \
    -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zhorword halvane-words
exec "$build/app/zhorword" "$@"
