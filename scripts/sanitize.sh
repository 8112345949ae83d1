#!/usr/bin/env bash
# Builds the processor and mathematics tests under sanitizers and runs them; any report
# fails the run.
#
#   scripts/sanitize.sh                 AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/:
#                                       all processor and mathematics tests, the short in-process soak among them
#   scripts/sanitize.sh thread          ThreadSanitizer, in build-tsan/: the test where the editor's
#                                       thread copies display state while the audio thread renders
#
#   LYRANDEL_SOAK_SECONDS  audio per soak session (default 8 here; the sanitizers make it ~10x slower)
#   LYRANDEL_JOBS          parallel compile jobs (default: ninja's choice)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-address}"

case "$kind" in
    address|address,undefined)
        sanitizers="address,undefined"
        build="${LYRANDEL_ASAN_BUILD_DIR:-$root/build-asan}"
        targets=(lyrandel_processor_tests lyrandel_math_tests)
        tests=(-L '^(processor|math)$')
        ;;
    thread)
        sanitizers="thread"
        build="${LYRANDEL_TSAN_BUILD_DIR:-$root/build-tsan}"
        targets=(lyrandel_processor_tests)
        tests=(-L '^processor$' -R 'MathScope.CopiesStayConsistent')
        ;;
    *)
        echo "usage: $0 [address|thread]" >&2
        exit 2
        ;;
esac

bash "$root/scripts/install-deps.sh"
juce_dir="$(bash "$root/scripts/fetch-juce.sh")"

export PATH="/usr/lib/ccache:$PATH"
# our precompiled JUCE headers: let ccache cache the files that use them
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# JUCE's helper tool is built in every build folder: let ccache share it between them
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# -O1 with NDEBUG: the usual optimisation for sanitizer runs, and quicker to compile
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_SANITIZE="-O1 -DNDEBUG" \
    -DLYRANDEL_JUCE_DIR="$juce_dir" \
    -DLYRANDEL_SANITIZE="$sanitizers" \
    -DLYRANDEL_BUILD_BENCHMARKS=OFF

cmake --build "$build" --target "${targets[@]}" ${LYRANDEL_JOBS:+-j "$LYRANDEL_JOBS"}

# halt_on_error: a report is a failure, not a warning; the leak check runs at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
export LYRANDEL_SOAK_SECONDS="${LYRANDEL_SOAK_SECONDS:-8}"

cd "$build"
ctest --output-on-failure -j "$(nproc)" "${tests[@]}"
