#!/bin/bash
# Builds everything and runs every check (installs the Debian packages it needs first):
#   1. a build with warnings as errors, and every CTest test in it (the package checks too);
#   2. lint: clang-format and clang-tidy over the project's own code;
#   3. a short run of each benchmark, to show that it runs (figures: run them on their own);
#   4. a build with AddressSanitizer and UndefinedBehaviorSanitizer, and every test in it.
# Every stage runs even when an earlier one failed, unless it needs that one's build; the
# summary at the end names the stages that failed, and the exit status is 1 if any did.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
sanitize_build="$root/build/sanitize"
jobs=$(nproc)
failed=()

# stage NAME COMMAND...: runs one stage, timed, and remembers a failure.
stage()
{
    local name=$1 start=$SECONDS
    shift
    echo
    echo "==> $name"
    if "$@"; then
        echo "<== $name: passed in $((SECONDS - start)) s"
    else
        echo "<== $name: FAILED in $((SECONDS - start)) s"
        failed+=("$name")
        return 1
    fi
}

build_tree()
{
    local folder=$1
    shift
    "$root/scripts/configure.sh" "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON "$@" &&
        cmake --build "$folder" --parallel "$jobs"
}

run_tests()
{
    ctest --test-dir "$1" --output-on-failure --parallel "$jobs"
}

smoke_benchmarks()
{
    local benchmark status=0
    while IFS= read -r benchmark; do
        echo "--- ${benchmark#"$build"/}"
        QT_QPA_PLATFORM=offscreen "$benchmark" --benchmark_min_time=0.01 || status=1
    done < <(find "$build/bench" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
    return "$status"
}

stage "install missing packages" "$root/scripts/install-deps.sh" test || exit 1

if stage "build" build_tree "$build"; then
    stage "tests" run_tests "$build"
    stage "lint" "$root/scripts/lint.sh" "$build"
    stage "benchmarks, one short run each" smoke_benchmarks
fi

# Leaks count as failures; the suppressions may name only leaks that are not ours.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$root/cmake/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
if stage "sanitizer build" build_tree "$sanitize_build" -DHALVANE_SANITIZE=ON -DHALVANE_BUILD_BENCHMARKS=OFF; then
    stage "sanitizer tests" run_tests "$sanitize_build"
fi

echo
if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
echo "All checks passed in $SECONDS s."
