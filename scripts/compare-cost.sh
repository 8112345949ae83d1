#!/usr/bin/env bash
# Lyrandel's cost against JUCE's AudioPluginDemo synth, both as VST3 through the test host,
# interleaved in one run on one core. Builds what it needs, then passes its arguments on:
#
#   scripts/compare-cost.sh                      # about 15 s of audio per plug-in and scenario
#   scripts/compare-cost.sh --rounds 20 --no-sweep
#   scripts/compare-cost.sh --help               # the comparison's own flags
#
# LYRANDEL_BUILD_DIR and LYRANDEL_JOBS work as for scripts/build.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_BUILD_DIR:-$root/build}"

# The build talks on stderr, so that stdout carries only the comparison's tables.
LYRANDEL_BUILD_DIR="$build" \
LYRANDEL_TARGETS="Lyrandel_VST3 JuceDemoSynth_VST3 lyrandel_cost_comparison" \
    bash "$root/scripts/build.sh" >&2

program="$build/bench/comparison/lyrandel_cost_comparison"

# One core, so the scheduler does not move the measurement between cores mid-block.
pin=()
if command -v taskset > /dev/null; then
    pin=(taskset -c "${LYRANDEL_COMPARE_CORE:-$(( $(nproc) - 1 ))}")
fi

# The host's JUCE wants an X display; with-display.sh brings a private one when there is none.
exec "$root/scripts/with-display.sh" "${pin[@]}" "$program" "$@"
