#!/usr/bin/env bash
# Builds everything (installing what a fresh Debian machine lacks) and runs all the tests:
# the full suite (GCC, Release), then the checking build (Clang, Debug: JUCE's assertions on,
# nothing optimised) with the processor, mathematics and host tests through its own bundle,
# then the processor and mathematics tests under AddressSanitizer with UndefinedBehaviorSanitizer,
# then the cross-thread display tests under ThreadSanitizer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh"

(cd "$build" && ctest --output-on-failure -j "$(nproc)")

bash "$root/scripts/check-debug.sh"
bash "$root/scripts/sanitize.sh" address
bash "$root/scripts/sanitize.sh" thread
