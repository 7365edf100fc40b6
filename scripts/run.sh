#!/bin/sh
# Builds the program and starts it (installs what it needs first).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release \
    -DHALVANE_BUILD_TESTS=OFF -DHALVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build/release" --parallel "$(nproc)" --target zhorword
exec "$root/build/release/app/zhorword" "$@"
