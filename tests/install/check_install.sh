#!/bin/bash
# Checks of the installed tree and of the Debian package.
#   check_install.sh layout              cmake --install into a temporary prefix, check the tree
#   check_install.sh package-build       cpack -G DEB into HALVANE_PACKAGE_DIR
#   check_install.sh package-fields      the package's name, version and computed dependencies
#   check_install.sh package-apt         apt can meet the package's dependencies here
#   check_install.sh package-contents    the unpacked package holds the whole tree
#   check_install.sh package-runs        the unpacked programs start
#   check_install.sh package-hardening   the unpacked, stripped programs are still hardened
# CTest passes HALVANE_BUILD_DIR, HALVANE_PACKAGE_DIR, HALVANE_APP_ID, HALVANE_VERSION,
# HALVANE_PACKAGE_NAME and CPACK_COMMAND in the environment.
set -euo pipefail

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# check_tree PREFIX: every file a user of the installed program needs is there.
check_tree()
{
    local prefix=$1 id=$HALVANE_APP_ID missing=0 path
    for path in bin/zhorword bin/halvane-words; do
        [ -x "$prefix/$path" ] || { echo "missing executable: $path" >&2; missing=1; }
    done
    for path in \
        "share/applications/$id.desktop" \
        "share/metainfo/$id.metainfo.xml" \
        "share/icons/hicolor/32x32/apps/$id.png" \
        share/man/man1/zhorword.1 \
        share/man/man1/halvane-words.1 \
        "share/doc/$HALVANE_PACKAGE_NAME/copyright"; do
        [ -f "$prefix/$path" ] || { echo "missing file: $path" >&2; missing=1; }
    done
    # Beside the 32 x 32 picture, a scalable or a larger one for large icon views.
    if ! compgen -G "$prefix/share/icons/hicolor/scalable/apps/$id.svg" >/dev/null &&
        ! find "$prefix/share/icons/hicolor" -path "*/apps/$id.png" -not -path '*/32x32/*' \
            -not -path '*/16x16/*' -not -path '*/24x24/*' | grep -q .; then
        echo "missing icon: neither scalable/apps/$id.svg nor a PNG larger than 32x32" >&2
        missing=1
    fi
    [ "$missing" -eq 0 ] || fail "incomplete tree under $prefix"
    # Both manual pages name the version being installed.
    for path in zhorword halvane-words; do
        grep -q "^\.TH .*\"$path $HALVANE_VERSION\"" "$prefix/share/man/man1/$path.1" ||
            fail "share/man/man1/$path.1 does not name version $HALVANE_VERSION"
    done
    # The metainfo must also agree with the desktop entry installed beside it.
    appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree $prefix"
    echo "tree under $prefix is complete"
}

# The one package cpack made; sets $package.
find_package_file()
{
    local files=("$HALVANE_PACKAGE_DIR"/*.deb)
    if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
        fail "expected one .deb in $HALVANE_PACKAGE_DIR, found: ${files[*]}"
    fi
    package=${files[0]}
}

# Unpacks the package into the scratch folder; sets $root.
unpack()
{
    root="$scratch/root"
    dpkg-deb -x "$package" "$root" || fail "dpkg-deb -x $package"
}

# field NAME: one control field of the package.
field()
{
    dpkg-deb -f "$package" "$1"
}

mode=${1:-}
case $mode in
package-build | layout) ;;
package-*) find_package_file ;;
esac

case $mode in
layout)
    DESTDIR="$scratch/root" cmake --install "$HALVANE_BUILD_DIR" --prefix /usr >/dev/null ||
        fail "cmake --install"
    check_tree "$scratch/root/usr"
    ;;
package-build)
    rm -rf "$HALVANE_PACKAGE_DIR"
    "$CPACK_COMMAND" -G DEB --config "$HALVANE_BUILD_DIR/CPackConfig.cmake" -B "$HALVANE_PACKAGE_DIR" ||
        fail "cpack -G DEB"
    rm -rf "$HALVANE_PACKAGE_DIR/_CPack_Packages"
    find_package_file
    echo "built $package"
    ;;
package-fields)
    [ "$(field Package)" = "$HALVANE_PACKAGE_NAME" ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$HALVANE_VERSION" ] || fail "Version: $(field Version)"
    [ "$(field Section)" = games ] || fail "Section: $(field Section)"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [ -n "$(field Description)" ] || fail "no Description"
    depends=$(field Depends)
    echo "Depends: $depends"
    # Computed by dpkg-shlibdeps: the C and C++ runtimes and Qt's widgets, with versions.
    for library in libc6 libstdc++6 libqt6widgets6; do
        [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library (>= ...)"
    done
    ;;
package-apt)
    apt-get install --simulate "$package" || fail "apt-get install --simulate cannot meet the dependencies"
    ;;
package-contents)
    unpack
    check_tree "$root/usr"
    ;;
package-hardening)
    unpack
    "$(dirname "$0")/check_hardening.sh" "$root/usr/bin/zhorword" "$root/usr/bin/halvane-words"
    ;;
package-runs)
    unpack
    version=$("$root/usr/bin/halvane-words" --version) || fail "halvane-words --version failed"
    [ "$version" = "$HALVANE_VERSION" ] || fail "halvane-words --version printed '$version'"
    echo "halvane-words --version: $version"

    # The program shows its About box and waits for the user: still running after two
    # seconds means it started and did not crash.
    export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    "$root/usr/bin/zhorword" >"$scratch/zhorword.log" 2>&1 &
    program=$!
    sleep 2
    if ! kill -0 "$program" 2>/dev/null; then
        status=0
        wait "$program" || status=$?
        cat "$scratch/zhorword.log" >&2
        fail "zhorword ended within two seconds (status $status)"
    fi
    kill "$program"
    wait "$program" 2>/dev/null || true
    echo "zhorword started and kept running"
    ;;
*)
    fail "usage: $0 layout|package-build|package-fields|package-apt|package-contents|package-runs|package-hardening"
    ;;
esac
