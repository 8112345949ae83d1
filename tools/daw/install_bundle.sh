#!/bin/bash
# Puts a VST3 bundle into run.sh's private ~/.vst3 (replacing one of the same name) and rescans it with
# Ardour's scanner, so that sessions made by run.sh load the new build (Ardour's cache is keyed to the file).
#   usage: bash install_bundle.sh path/to/Name.vst3
set -eu
W=${DAWCHECK_WORK:-/tmp/dawcheck-work}
. "$(dirname "${BASH_SOURCE[0]}")/lock.sh"; lock_work_folder "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/home/.config XDG_CACHE_HOME=$W/home/.cache
name=$(basename "$1")
rm -rf "$HOME/.vst3/$name"; cp -a "$1" "$HOME/.vst3/"
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$HOME/.vst3/$name" 2>&1 | grep -E "Found Plugin|rror" || true
