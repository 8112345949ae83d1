#!/usr/bin/env bash
# Renders every session in scripts/render-sessions/ through the test host of two builds
# and compares the results: MIDI listings and saved states byte for byte; audio byte for
# byte, or else within -100 dBFS, where the largest difference is reported (a change that
# approximates may move the audio that little, and the printed peak with it).
#
#   scripts/compare-renders.sh BASE_BUILD NEW_BUILD [SESSION...]
#
# BASE_BUILD and NEW_BUILD are build folders holding tools/lyrandel-host (each host
# loads the plug-in built beside it). With SESSION names only those run. The renders stay
# in $LYRANDEL_RENDER_DIR (default: a temporary folder, removed when all match).
# Exit status 0 when every output is identical or within -100 dBFS, 1 when any differs more.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sessions_dir="$root/scripts/render-sessions"

if [ $# -lt 2 ]; then
    sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2
fi

# The host's JUCE wants an X display even without windows: give the whole run a private one,
# so that another program's display coming and going cannot fail a session.
if [ -z "${LYRANDEL_COMPARE_DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    LYRANDEL_COMPARE_DISPLAY=1 exec xvfb-run -a bash "${BASH_SOURCE[0]}" "$@"
fi

base_build="$(cd "$1" && pwd)"
new_build="$(cd "$2" && pwd)"
shift 2

for build in "$base_build" "$new_build"; do
    if [ ! -x "$build/tools/lyrandel-host" ]; then
        echo "compare-renders: no test host in $build (build the target lyrandel-host)" >&2
        exit 2
    fi
done

if [ $# -gt 0 ]; then
    sessions=()
    for name in "$@"; do sessions+=("$sessions_dir/${name%.session}.session"); done
else
    sessions=("$sessions_dir"/*.session)
fi

keep="${LYRANDEL_RENDER_DIR:-}"
out="${keep:-$(mktemp -d)}"
mkdir -p "$out"

# frames x channels of a 32-bit float WAV, from its data chunk
wav_samples()
{
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
pos, count = 12, 0
while pos + 8 <= len(data):
    tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
    if tag == b"data":
        count = size // 4
        break
    pos += 8 + size + (size & 1)
print(count)
EOF
}

# "same", "within -N dBFS" or "DIFFERS (...)" for two folders of one session's output;
# fails when they differ by more than -100 dBFS
compare_session()
{
    python3 - "$1" "$2" <<'EOF'
import math, os, re, struct, sys
base, new = sys.argv[1], sys.argv[2]
limit = 1.0e-5          # -100 dBFS

def wav_floats(path):
    data = open(path, "rb").read()
    pos = 12
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if tag == b"data":
            body = data[pos + 8:pos + 8 + size]
            return struct.unpack("<%df" % (len(body) // 4), body), data[:pos]
        pos += 8 + size + (size & 1)
    return (), data

largest, problems = 0.0, []
for name in sorted(os.listdir(base)):
    a, b = os.path.join(base, name), os.path.join(new, name)
    if not os.path.exists(b):
        problems.append(name + " missing")
        continue
    if open(a, "rb").read() == open(b, "rb").read():
        continue
    if name.endswith(".wav"):
        (x, hx), (y, hy) = wav_floats(a), wav_floats(b)
        if hx != hy or len(x) != len(y):
            problems.append(name + ": format or length")
            continue
        difference = max((abs(p - q) if math.isfinite(p) and math.isfinite(q) else math.inf) for p, q in zip(x, y))
        largest = max(largest, difference)
    elif name == "stats.txt":
        # the printed peak follows the audio; every other figure must match
        peak = re.compile(r"peak: ([-0-9.e]+)")
        la, lb = open(a).read().splitlines(), open(b).read().splitlines()
        if len(la) != len(lb) or any(peak.sub("", p) != peak.sub("", q) for p, q in zip(la, lb)):
            problems.append(name)
            continue
        # printed to six digits: within the limit plus the print's rounding
        for p, q in zip(la, lb):
            for u, v in zip(peak.findall(p), peak.findall(q)):
                if abs(float(u) - float(v)) > limit + 1.0e-5 * abs(float(u)):
                    problems.append(name + ": peak " + u + " / " + v)
    else:
        problems.append(name)

if problems:
    print("DIFFERS (" + ", ".join(problems) + ")")
    sys.exit(1)
if largest == 0.0:
    print("same")
elif largest <= limit:
    print("within %.1f dBFS" % (20.0 * math.log10(largest)))
else:
    print("DIFFERS (audio by %.1f dBFS)" % (20.0 * math.log10(largest)))
    sys.exit(1)
EOF
}

render()   # build, session, folder
{
    mkdir -p "$3"
    (cd "$3" && "$1/tools/lyrandel-host" --script "$2" > stats.txt 2> errors.txt) || {
        echo "compare-renders: $(basename "$2") failed in $1:" >&2
        cat "$3/errors.txt" >&2
        return 1
    }
}

failed=0
compared=0
samples=0

for session in "${sessions[@]}"; do
    name="$(basename "$session" .session)"
    render "$base_build" "$session" "$out/base/$name" & base_pid=$!
    render "$new_build" "$session" "$out/new/$name" & new_pid=$!
    base_ok=0; new_ok=0
    wait "$base_pid" || base_ok=1
    wait "$new_pid" || new_ok=1

    if [ "$base_ok" -ne 0 ] || [ "$new_ok" -ne 0 ]; then
        failed=1
        continue
    fi

    verdict="$(compare_session "$out/base/$name" "$out/new/$name")" || failed=1

    for file in "$out/base/$name"/*.wav; do
        [ -e "$file" ] && samples=$((samples + $(wav_samples "$file")))
    done

    compared=$((compared + 1))
    printf '%-32s %s\n' "$name" "$verdict"
done

echo "compare-renders: $compared sessions, $samples samples compared"

if [ "$failed" -ne 0 ]; then
    echo "compare-renders: DIFFERENT (renders kept in $out)"
    exit 1
fi

[ -n "$keep" ] || rm -rf "$out"
echo "compare-renders: identical or within -100 dBFS"
