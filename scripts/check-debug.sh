#!/usr/bin/env bash
# The checking build: Clang, Debug (JUCE's assertions and leak detector on, nothing
# optimised, so nothing the optimiser inlines can hide a fault), in build-check/. It builds
# the plug-in, the test host and the processor, mathematics and host tests, and runs them
# against that bundle. A crash fails a test, and so does any "JUCE Assertion failure" line.
#
#   LYRANDEL_CHECK_BUILD_DIR   the build folder (default build-check/)
#   LYRANDEL_JOBS              parallel compile jobs (default: ninja's choice)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_CHECK_BUILD_DIR:-$root/build-check}"

bash "$root/scripts/install-deps.sh"
juce_dir="$(bash "$root/scripts/fetch-juce.sh")"

export PATH="/usr/lib/ccache:$PATH"
# our precompiled JUCE headers: let ccache cache the files that use them
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# JUCE's helper tool is built in every build folder: let ccache share it between them
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# paths inside the tree are hashed relative to it, so other checkouts share the cache
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DLYRANDEL_JUCE_DIR="$juce_dir" \
    -DLYRANDEL_BUILD_BENCHMARKS=OFF

cmake --build "$build" ${LYRANDEL_JOBS:+-j "$LYRANDEL_JOBS"} \
    --target Lyrandel_VST3 lyrandel-host lyrandel_processor_tests lyrandel_math_tests lyrandel_host_tests

# the soaks at the length the sanitizer runs use: Debug is several times slower than Release
export LYRANDEL_SOAK_SECONDS="${LYRANDEL_SOAK_SECONDS:-8}"

cd "$build"
ctest --output-on-failure -j "$(nproc)" -L '^(processor|math|host)$'
