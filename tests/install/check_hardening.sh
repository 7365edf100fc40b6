#!/bin/bash
# Checks that ELF executables carry the hardening a distribution builds its programs with:
#   PIE        position-independent, so the loader can place it anywhere
#   RELRO      relocations made read-only after loading
#   BIND_NOW   every symbol bound at start-up, so the whole table can be read-only
#   GNU_STACK  present and not executable
#   protector  the stack protector's __stack_chk_fail is called
#   fortify    some checked C library function (__*_chk) is called
# Fortification shows only where a call's buffer size is known when compiled; C++ containers
# copy with sizes known at run time, so a program without such a call is fortified in vain and
# only noted. The probe built with the programs' flags proves that those flags fortify.
# Only dynamic symbols are read, so stripped programs (those of the package) are checked too.
#   check_hardening.sh PROGRAM...                fails unless each has the first five
#   check_hardening.sh --fortified PROGRAM...    fails unless each has all six
#   check_hardening.sh --expect-none PROGRAM...  fails unless each lacks all six, which shows
#                                                that the checks see their absence
set -euo pipefail

# weaknesses PROGRAM: prints one line for each hardening the program lacks.
weaknesses()
{
    local program=$1 headers dynamic segments imports
    headers=$(readelf --file-header --wide "$program")
    dynamic=$(readelf --dynamic --wide "$program")
    segments=$(readelf --program-headers --wide "$program")
    imports=$(nm --dynamic --undefined-only "$program" | awk '{ sub(/@.*/, "", $2); print $2 }')

    if ! grep -q 'Type: *DYN' <<<"$headers" || ! grep -q 'FLAGS_1.*PIE' <<<"$dynamic"; then
        echo "not PIE"
    fi
    grep -q 'GNU_RELRO' <<<"$segments" || echo "no RELRO"
    grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW|\(BIND_NOW\)' <<<"$dynamic" || echo "no BIND_NOW"
    # The flags column of GNU_STACK: RW, or RWE for an executable stack.
    grep -Eq 'GNU_STACK( +0x[0-9a-f]+){5} RW ' <<<"$segments" || echo "no non-executable GNU_STACK"
    grep -qx '__stack_chk_fail' <<<"$imports" || echo "no stack protector (__stack_chk_fail)"
    grep -Eq '^__.+_chk$' <<<"$imports" || echo "not fortified (no __*_chk call)"
}

mode=${1:-}
case $mode in
--fortified | --expect-none) shift ;;
*) mode=--default ;;
esac
[ $# -gt 0 ] || { echo "usage: $0 [--fortified | --expect-none] PROGRAM..." >&2; exit 2; }

status=0
for program in "$@"; do
    found=$(weaknesses "$program")
    case $mode in
    --expect-none)
        echo "$program lacks:"
        sed 's/^/  /' <<<"$found"
        if [ "$(grep -c . <<<"$found")" -ne 6 ]; then
            echo "FAIL: $program: expected every check to fail" >&2
            status=1
        fi
        continue
        ;;
    --default)
        grep '^not fortified' <<<"$found" | sed "s|^|note: $program: |" || true
        found=$(grep -v '^not fortified' <<<"$found" || true)
        ;;
    esac
    if [ -n "$found" ]; then
        sed "s|^|FAIL: $program: |" <<<"$found" >&2
        status=1
    else
        echo "$program: hardened"
    fi
done
exit "$status"
