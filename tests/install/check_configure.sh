#!/bin/bash
# Configures the project afresh, as someone who only wants the programs would:
#   check_configure.sh plain       a top-level configure without GoogleTest and Google
#                                  Benchmark must work, and build neither tests nor benchmarks
#   check_configure.sh subproject  inside another project, the tests are off even with
#                                  GoogleTest installed
# CTest passes CMAKE_COMMAND, HALVANE_SOURCE_DIR and CMAKE_GENERATOR in the environment.
set -euo pipefail

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# expect_cached NAME VALUE: the fresh build's cache holds NAME=VALUE.
expect_cached()
{
    local value
    value=$(sed -n "s/^$1:BOOL=//p" "$scratch/build/CMakeCache.txt")
    [ "$value" = "$2" ] || fail "$1 is '$value', expected $2"
    echo "$1=$value"
}

case ${1:-} in
plain)
    "$CMAKE_COMMAND" -S "$HALVANE_SOURCE_DIR" -B "$scratch/build" -G "$CMAKE_GENERATOR" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        --no-warn-unused-cli >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; fail "plain configure"; }
    ;;
subproject)
    mkdir "$scratch/outer"
    cat >"$scratch/outer/CMakeLists.txt" <<'OUTER'
cmake_minimum_required(VERSION 3.25)
project(Outer LANGUAGES CXX)
add_subdirectory(${HALVANE_SOURCE_DIR} halvane)
OUTER
    "$CMAKE_COMMAND" -S "$scratch/outer" -B "$scratch/build" -G "$CMAKE_GENERATOR" \
        -DHALVANE_SOURCE_DIR="$HALVANE_SOURCE_DIR" -DHALVANE_BUILD_GUI=OFF \
        >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; fail "configure as a subproject"; }
    ;;
*)
    fail "usage: $0 plain|subproject"
    ;;
esac
expect_cached HALVANE_BUILD_TESTS OFF
expect_cached HALVANE_BUILD_BENCHMARKS OFF
