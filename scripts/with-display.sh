#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY, or else a virtual one (Xvfb) of
# its own that lives exactly as long as the command. CTest runs the tests that open
# windows through this, so `ctest` passes on a machine without a display.
#
#   scripts/with-display.sh build/tests/lyrandel_host_tests --gtest_filter='EditorHosting*'
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARGUMENTS]..." >&2
    exit 2
fi

# A display that is there already, or a test list (which opens no window), needs nothing more.
if [[ -n "${DISPLAY:-}" || " $* " == *" --gtest_list_tests "* ]]; then
    exec "$@"
fi

if ! command -v Xvfb > /dev/null; then
    echo "with-display: no DISPLAY and no Xvfb (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

dir="$(mktemp -d)"
xvfb=""

cleanup()
{
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2> /dev/null || true
        wait "$xvfb" 2> /dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Xvfb picks a free display number itself and writes it once it takes connections, so
# parallel runs never race for a number. The screen holds the largest editor window.
# No -terminate: a plug-in's JUCE holds the only connection while it is loaded, so between
# one load and the next there may be no client at all, and a server ending then takes the
# next connection down with it. The trap above stops it instead.
Xvfb -displayfd 3 -nolisten tcp -screen 0 2560x1600x24 3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
xvfb=$!

for _ in $(seq 200); do
    [[ -s "$dir/display" ]] && break

    if ! kill -0 "$xvfb" 2> /dev/null; then
        echo "with-display: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi

    sleep 0.05
done

number="$(head -n 1 "$dir/display")"

if [[ -z "$number" ]]; then
    echo "with-display: Xvfb gave no display number within 10 s" >&2
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
