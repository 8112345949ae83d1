#!/usr/bin/env bash
# Builds everything (installing what a fresh Debian machine lacks) and runs all the tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYRANDEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh"

cd "$build"
ctest --output-on-failure -j "$(nproc)"
