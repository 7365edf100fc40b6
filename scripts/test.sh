#!/bin/bash
# Builds everything and runs every check (installs the Debian packages it needs first):
#   1. the tool cross-built for Windows and the browser edition built with emscripten, then a
#      build with warnings as errors, and every CTest test in it (the package checks, the
#      Windows tool under Wine, the browser edition in headless Chromium, the screen reader's view);
#   2. lint: clang-format over the project's own code, and clang-tidy over the units that
#      changed since they were last clean;
#   3. a short run of each benchmark, to show that it runs (figures: run them on their own);
#   4. a build with AddressSanitizer, UndefinedBehaviorSanitizer and the standard library's
#      assertions, and every test in it;
#   5. the list engine's tests built with ThreadSanitizer, which reports a hand-over between its
#      threads that lost its order, however the run's timing fell.
# Every stage runs even when an earlier one failed, unless it needs that one's build; a stage
# whose tools cannot be installed here (Windows, browser, lint) is skipped with a notice. The
# summary at the end gives each stage's result and time, and the exit status is 1 if any failed.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
sanitize_build="$root/build/sanitize"
thread_sanitize_build="$root/build/sanitize-threads"
jobs=$(nproc)
summary=()
failed=0

# Sets cpu to the processor time of every finished child, in seconds: beside the elapsed
# time, it says what a stage costs when other work shares the machine. Called in this shell,
# never in $(...), whose subshell would count only its own children.
cpu_seconds()
{
    times >"$cpu_record"
    cpu=$(awk -F '[ms ]' 'NR == 2 { printf "%d", $1 * 60 + $2 + $4 * 60 + $5 }' "$cpu_record")
}
cpu_record=$(mktemp)
trap 'rm -f "$cpu_record"' EXIT

# stage NAME COMMAND...: runs one stage, timed, and records its result; returns 0 only when it
# passed. A command that returns 77 skipped its stage (and said why).
stage()
{
    local name=$1 start=$SECONDS cpu cpu_start status=0 result took
    cpu_seconds
    cpu_start=$cpu
    shift
    echo
    echo "==> $name"
    "$@" || status=$?
    case $status in
    0) result=passed ;;
    77) result=skipped ;;
    *)
        result=FAILED
        failed=1
        ;;
    esac
    cpu_seconds
    took=$(printf '%5d s elapsed, %5d s processor' $((SECONDS - start)) $((cpu - cpu_start)))
    summary+=("$(printf '%-8s %s  %s' "$result" "$took" "$name")")
    echo "<== $name: $result, $took"
    [ "$result" = passed ]
}

# ccache keeps compiled objects between runs on the same machine (in ~/.cache/ccache), so
# a run after a small change rebuilds little; a first run costs what it did.
# build_tree FOLDER [--target NAME --] CMAKE-ARGS...: configures and builds everything, or the
# one target named.
build_tree()
{
    local folder=$1 launcher=() target=()
    shift
    if [ "${1-}" = --target ]; then
        target=(--target "$2")
        shift 3
    fi
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    "$root/scripts/configure.sh" "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON \
        -DHALVANE_BUILD_TESTS=ON "${launcher[@]}" "$@" &&
        cmake --build "$folder" --parallel "$jobs" "${target[@]}"
}

run_tests()
{
    ctest --test-dir "$1" --output-on-failure --parallel "$jobs"
}

# with_tools GROUP WHAT COMMAND...: runs COMMAND once install-deps.sh has installed GROUP;
# where that cannot be done, says so and skips the stage. Not every system offers mingw-w64
# and Wine, emscripten and Chromium, or LLVM 14's clang-format and clang-tidy.
with_tools()
{
    local group=$1 what=$2
    shift 2
    if ! "$root/scripts/install-deps.sh" "$group"; then
        echo "notice: $what cannot be installed here: stage skipped"
        return 77
    fi
    "$@"
}

smoke_benchmarks()
{
    local benchmark status=0
    while IFS= read -r benchmark; do
        echo "--- ${benchmark#"$build"/}"
        QT_QPA_PLATFORM=offscreen "$benchmark" --benchmark_min_time=0.01 || status=1
    # Benchmarks are named *_bench; the folder also holds the programs they compare against.
    done < <(find "$build/bench" -type f -perm -u+x -name '*_bench' -not -path '*/CMakeFiles/*' | sort)
    return "$status"
}

stage "install missing packages" "$root/scripts/install-deps.sh" test || exit 1

# The other editions are built first, so that the main build's tests run them: the tool for
# Windows under Wine against the Linux tool, the browser edition in headless Chromium. Empty
# values keep a stale cache entry from naming a build that failed.
cross_args=(-DHALVANE_WINDOWS_TOOL= -DHALVANE_WEB_SITE=)
stage "Windows cross-build" with_tools windows "mingw-w64 or Wine" \
    "$root/scripts/build-windows.sh" "$root/build/windows" &&
    cross_args[0]=-DHALVANE_WINDOWS_TOOL="$root/build/windows/halvane-words.exe"
stage "browser edition build" with_tools web "emscripten or Chromium" \
    "$root/scripts/build-web.sh" "$root/build/web" &&
    cross_args[1]=-DHALVANE_WEB_SITE="$root/build/web"

if stage "build" build_tree "$build" -DHALVANE_BUILD_BENCHMARKS=ON "${cross_args[@]}"; then
    stage "tests" run_tests "$build"
    stage "lint" with_tools lint "LLVM 14's clang-format and clang-tidy" "$root/scripts/lint.sh" "$build"
    stage "benchmarks, one short run each" smoke_benchmarks
fi

# Leaks count as failures; the suppressions may name only leaks that are not ours.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$root/cmake/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# -O1, as the sanitizers' own manuals advise: it compiles in two thirds of the time of -O2 and
# finds the same faults (the -O2 build's own tests ran above).
if stage "sanitizer build" build_tree "$sanitize_build" -DHALVANE_SANITIZE=ON -DHALVANE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"; then
    stage "sanitizer tests" run_tests "$sanitize_build"
fi
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# Only the list engine starts threads of its own, so only its tests are built this way.
export TSAN_OPTIONS=halt_on_error=1
if stage "thread sanitizer build" build_tree "$thread_sanitize_build" --target listengine_tests -- \
    -DHALVANE_SANITIZE_THREADS=ON -DHALVANE_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"; then
    stage "thread sanitizer tests" ctest --test-dir "$thread_sanitize_build" -L listengine --output-on-failure
fi
unset TSAN_OPTIONS

echo
echo "Summary:"
printf '  %s\n' "${summary[@]}"
if [ "$failed" -ne 0 ]; then
    echo "Some checks FAILED; total $SECONDS s."
    exit 1
fi
echo "All checks passed in $SECONDS s."
