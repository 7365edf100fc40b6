#!/bin/sh
# Installs the Debian packages this project needs that are missing, with apt-get (as root, or
# through sudo).
#   install-deps.sh run      what building and starting the program needs
#   install-deps.sh test     that, plus what the tests, package checks and benchmarks need
#   install-deps.sh windows  mingw-w64 and Wine: the tool cross-built for Windows and run under Wine
#   install-deps.sh web      emscripten and Chromium: the browser edition, built and tested
#   install-deps.sh lint     LLVM 14's clang-format and clang-tidy, which lint needs
# Not every system offers the last three; the test command goes on without the stage that
# needs them, and says so.
set -eu

purpose=${1:-run}

# fonts-liberation stands in for Arial and Courier New; fonts-dejavu-core is the sans-serif
# font that fontconfig falls back on for the other families (without it, a monospaced one).
run_packages="cmake ninja-build g++ pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation fonts-dejavu-core"
# ccache: objects kept between test runs; desktop-file-utils, appstream, groff-base: the
# identity files' validators; dpkg-dev, file: CPack's computed package dependencies; binutils
# (readelf, nm): the hardening check.
# dbus, at-spi2-core, python3-pyatspi, x11-utils: the screen reader's view of the windows over
# the accessibility bus, and the windows' X11 class. libx11-dev, libxdamage-dev, libxtst-dev: the
# start-up benchmark's X11 timer and its click on "Continue".
test_packages="$run_packages libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth ccache
    desktop-file-utils appstream groff-base dpkg-dev file binutils
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 x11-utils
    libx11-dev libxdamage-dev libxtst-dev"
# g++-mingw-w64-x86-64-posix, wine: the tool built for Windows and run under Wine.
windows_packages="g++-mingw-w64-x86-64-posix wine"
# emscripten (with its C and C++ libraries built, in its own cache), node-acorn (its optimiser
# needs acorn), chromium, chromium-driver, python3-selenium: the browser edition, built and
# tested in headless Chromium.
web_packages="emscripten node-acorn chromium chromium-driver python3-selenium"
# The version whose output .clang-format and .clang-tidy are tuned for.
lint_packages="clang-format-14 clang-tidy-14"

case "$purpose" in
run) wanted=$run_packages ;;
test) wanted=$test_packages ;;
windows) wanted=$windows_packages ;;
web) wanted=$web_packages ;;
lint) wanted=$lint_packages ;;
*)
    echo "usage: $0 run|test|windows|web|lint" >&2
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
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "$0: these packages are missing:$missing; install them as root (sudo is not available)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The package lists are read first only when the install cannot go ahead with those at hand
# (none yet, or an old one), so that the test command's groups read them once.
install()
{
    # shellcheck disable=SC2086 # one word a package
    $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends $missing
}
install 2>/dev/null || { $sudo apt-get update -qq && install; }
