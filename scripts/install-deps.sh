#!/bin/sh
# Installs the Debian packages this project needs that are missing.
#   install-deps.sh run    what building and starting the program needs
#   install-deps.sh test   that, plus what the tests, benchmarks and checks need
set -eu

purpose=${1:-run}

run_packages="cmake make g++ pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation"
test_packages="$run_packages libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth"

case "$purpose" in
run) wanted=$run_packages ;;
test) wanted=$test_packages ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086 # one word a package
$sudo apt-get install -y -qq --no-install-recommends $missing
