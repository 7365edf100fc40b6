#!/bin/bash
# Checks the project's own code with clang-format (.clang-format) and clang-tidy (.clang-tidy),
# both of LLVM 14: other versions format differently and bring other checks.
#   lint.sh [BUILD_DIR]    BUILD_DIR: a configured and built tree (default build/test), whose
#                          compile database and generated headers clang-tidy reads
# Prints what it finds and exits 1 if anything is found.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
areas=(wordgen ui app cli tests bench)

if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint.sh: no compile_commands.json in $build; configure and build it first" >&2
    exit 2
fi

# The sources: tracked and new files, never build output or ignored files.
cd "$root"
sources=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    patterns=()
    for area in "${areas[@]}"; do
        patterns+=("$area/*.cpp" "$area/*.h")
    done
    while IFS= read -r file; do
        [ -f "$file" ] && sources+=("$file")
    done < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}")
else
    while IFS= read -r file; do
        sources+=("$file")
    done < <(find "${areas[@]}" -name '*.cpp' -o -name '*.h')
fi

status=0

echo "clang-format: ${#sources[@]} files"
clang-format-14 --dry-run --Werror "${sources[@]}" || status=1

# clang-tidy: every translation unit of the compile database inside the areas; headers are
# checked through the units that include them.
escaped_root=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
area_pattern="^$escaped_root/($(IFS='|' && echo "${areas[*]}"))/"
units=()
while IFS= read -r unit; do
    units+=("$unit")
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | grep -E "$area_pattern" | sort -u)

echo "clang-tidy: ${#units[@]} translation units"
# shellcheck disable=SC2317 # tidy_one runs in the shells xargs starts
tidy_one()
{
    local found
    if ! found=$(clang-tidy-14 -p "$LINT_BUILD" --quiet --header-filter="$LINT_AREAS" "$1" 2>&1); then
        grep -v ' warnings\{0,1\} generated\.$' <<<"$found"
        return 1
    fi
}
export -f tidy_one
export LINT_BUILD=$build LINT_AREAS=$area_pattern
# shellcheck disable=SC2016 # expanded by that shell
printf '%s\0' "${units[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'tidy_one "$1"' _ || status=1

if [ "$status" -eq 0 ]; then
    echo "lint: clean"
fi
exit "$status"
