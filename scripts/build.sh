#!/usr/bin/env bash
# Sets up a fresh Debian machine (packages, JUCE 8 source) and builds the plug-in,
# the tests, the test host and the benchmarks into build/ (or $LYRANDEL_BUILD_DIR).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh"
juce_dir="$(bash "$root/scripts/fetch-juce.sh")"
echo "build: JUCE source $(basename "$juce_dir")"

export PATH="/usr/lib/ccache:$PATH"
# our precompiled JUCE headers: let ccache cache the files that use them
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# JUCE's helper tool is built in every build folder: let ccache share it between them
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# paths inside the tree are hashed relative to it, so other build folders and checkouts share the cache
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DLYRANDEL_JUCE_DIR="$juce_dir" \
    "$@"
# LYRANDEL_TARGETS narrows the build to some targets, LYRANDEL_JOBS caps its parallel jobs
cmake --build "$build" ${LYRANDEL_JOBS:+-j "$LYRANDEL_JOBS"} ${LYRANDEL_TARGETS:+--target $LYRANDEL_TARGETS}

echo "build: the plug-in is at $build/Lyrandel_artefacts/Release/VST3/Lyrandel.vst3"
