#!/usr/bin/env bash
# Runs a command and passes only when it exits 0 and its output (stdout and stderr
# together) matches an extended regular expression, in which . also matches a newline.
# For tests that check what a program prints: CTest's own pass pattern would ignore a
# crash after the expected text.
#
#   scripts/expect-output.sh 'editor: closed.*samples: 44100' build/tools/lyrandel-host ...
set -uo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 PATTERN COMMAND [ARGUMENTS]..." >&2
    exit 2
fi

pattern="$1"
shift

output="$("$@" 2>&1)"
status=$?
printf '%s\n' "$output"

if [[ $status -ne 0 ]]; then
    echo "expect-output: the command exited with status $status" >&2
    exit 1
fi

if ! printf '%s' "$output" | grep -Ezq -- "$pattern"; then
    echo "expect-output: the output does not match: $pattern" >&2
    exit 1
fi
