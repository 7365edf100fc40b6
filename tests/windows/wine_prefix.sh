#!/bin/sh
# Makes a fresh Wine prefix for the Windows tool's tests: wine_prefix.sh PREFIX.
# Its first start (about half a minute) happens here, once, and not inside a test case.
set -eu
rm -rf "$1"
mkdir -p "$1"
prefix=$(cd "$1" && pwd) # Wine takes only a full path
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=''
wineboot --init
# wineboot returns before the prefix is written out; wait for its server to finish.
wineserver --wait
