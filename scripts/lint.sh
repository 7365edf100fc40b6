#!/bin/bash
# Checks the project's own code with clang-format (.clang-format) and clang-tidy (.clang-tidy),
# both of LLVM 14: other versions format differently and bring other checks.
#   lint.sh [BUILD_DIR]     BUILD_DIR: a configured and built Ninja tree (default build/test),
#                           whose compile database, generated headers and record of what each
#                           unit read clang-tidy uses
# Prints what it finds and exits 1 if anything is found.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
areas=(wordgen memory filesave wordlist listengine ui app cli web tests bench)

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
    done < <(find "${areas[@]}" -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi

status=0

echo "clang-format: ${#sources[@]} files"
clang-format-14 --dry-run --Werror "${sources[@]}" || status=1

# clang-tidy: the compile database's units inside the areas, one per processor; headers are
# checked through the units that include them. A unit found clean is checked again only when it,
# a header it reads, its command or the checks change (lint-tidy.py keeps the records).
escaped_root=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
area_pattern="^$escaped_root/($(IFS='|' && echo "${areas[*]}"))/"
python3 "$root/scripts/lint-tidy.py" "$build" "$area_pattern" "$area_pattern" || status=1

if [ "$status" -eq 0 ]; then
    echo "lint: clean"
fi
exit "$status"
