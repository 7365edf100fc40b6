#!/bin/sh
# Installs the accessibility checker axe-core, at a fixed version, from the npm registry into
# DIR (under the build tree, never the sources): install-axe.sh DIR. Nothing is fetched when
# DIR already holds that version.
set -eu
version=4.10.2
dir=$1
script="$dir/node_modules/axe-core/axe.min.js"
if [ -f "$script" ] && grep -q "\"version\": \"$version\"" "$dir/node_modules/axe-core/package.json"; then
    exit 0
fi
command -v npm >/dev/null || {
    echo "$0: npm is missing" >&2
    exit 1
}
mkdir -p "$dir"
npm install --prefix "$dir" --no-save --no-audit --no-fund --ignore-scripts "axe-core@$version"
test -f "$script"
