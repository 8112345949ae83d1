#!/usr/bin/env bash
# Builds the processor and mathematics tests, the short in-process soak among them, under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or $LYRANDEL_ASAN_BUILD_DIR)
# and runs them with ctest. Any sanitizer report fails the run.
#
#   LYRANDEL_SOAK_SECONDS  audio per soak session (default 8 here; the sanitizers make it ~10x slower)
#   LYRANDEL_JOBS          parallel compile jobs (default: ninja's choice)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_ASAN_BUILD_DIR:-$root/build-asan}"

bash "$root/scripts/install-deps.sh"
juce_dir="$(bash "$root/scripts/fetch-juce.sh")"

export PATH="/usr/lib/ccache:$PATH"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DLYRANDEL_JUCE_DIR="$juce_dir" \
    -DLYRANDEL_SANITIZE=address,undefined \
    -DLYRANDEL_BUILD_BENCHMARKS=OFF

cmake --build "$build" --target lyrandel_processor_tests lyrandel_math_tests ${LYRANDEL_JOBS:+-j "$LYRANDEL_JOBS"}

# halt_on_error: a report is a failure, not a warning; the leak check runs at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LYRANDEL_SOAK_SECONDS="${LYRANDEL_SOAK_SECONDS:-8}"

cd "$build"
ctest --output-on-failure -j "$(nproc)" -L '^(processor|math)$'
