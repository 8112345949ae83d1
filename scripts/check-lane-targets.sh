#!/usr/bin/env bash
# Checks that code compiled for a wider instruction set keeps to itself: every function a
# unit built for AVX2 or AVX-512 leaves out of line is either in that set's own namespace
# (lyrandel::lanes::avx2, ...) or, when the linker may share it with other units (library
# templates and the like), holds no instruction beyond the baseline. Takes the object files
# of the plug-in's code (others are passed over); exits non-zero on the first breach.
#
#   scripts/check-lane-targets.sh build/CMakeFiles/Lyrandel.dir/processor/voices/*.o
set -euo pipefail

checked=0
failed=0

for object in "$@"; do
    case "$(basename "$object")" in
        *Avx512*.o) target=avx512 ;;
        *Avx2*.o)   target=avx2 ;;
        *)          continue ;;
    esac

    checked=$((checked + 1))

    # defined functions that other units can see: global, weak and unique symbols of code
    # the set's own namespace (its const members too), and what is local to its functions,
    # as the names are mangled
    own="8lyrandel5lanes${#target}${target}"
    entry="16VoiceLaneKernels$(( ${#target} + 5 ))${target}Build"

    while read -r mangled; do
        case "$mangled" in
            _ZN"$own"*|_ZNK"$own"*|_ZZN"$own"*|_ZZNK"$own"*|_ZN"$entry"*|_ZZN"$entry"*) continue ;;
        esac

        name=$(c++filt "$mangled")

        # shared with other units: must be baseline code
        wide=$(objdump -d --no-show-raw-insn --disassemble="$mangled" "$object" \
                   | awk -F'\t' '! found && NF >= 2 && ($2 ~ /^v/ || $0 ~ /%[yz]mm|%k[0-7]/) { print; found = 1 }')

        if [ -n "$wide" ]; then
            echo "check-lane-targets: $(basename "$object"): $name is shared with other units but compiled for $target: $wide" >&2
            failed=1
        fi
    done < <(nm --defined-only "$object" | awk '$2 ~ /^[TWVu]$/ { print $3 }')
done

if [ "$checked" -eq 0 ]; then
    echo "check-lane-targets: no object of a wider instruction set among the arguments" >&2
    exit 1
fi

[ "$failed" -eq 0 ] && echo "check-lane-targets: $checked units keep their instruction sets to themselves"
exit "$failed"
