#!/bin/bash
# Repro for the intermittent silent offline render (run after run.sh; uses its session and $HOME).
# Copies the session, adds a control track (Ardour's ACE Reasonable Synth, same recorded region) on the
# left channel, Lyrandel on the right, then renders it N times with ardour7-export (4 in parallel).
#   usage: bash repro_export_silence.sh [N=16]
N=${1:-16}; HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"; W=${DAWCHECK_WORK:-/tmp/dawcheck-work}; D=$W/repro
. "$HERE/lock.sh"; lock_work_folder "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/home/.config XDG_CACHE_HOME=$W/home/.cache
# no X display: JUCE plug-ins otherwise fall back to ":0.0" and die with whatever X server comes and goes there
export DISPLAY=:4093
rm -rf "$D"; mkdir -p "$D"; cp -a "$W/out/session" "$D/session"
# DIAG_INSTRUMENT (and DIAG_TYPE=VST3|LV2): that plug-in in Lyrandel's place, as a control
# ardour7-lua sometimes crashes: start again from a fresh copy until the diag session is ready
for try in 1 2 3; do
  rm -rf "$D/session"; cp -a "$W/out/session" "$D/session"
  DIAG_SESSION=$D/session timeout 120 ardour7-lua "$HERE/lua/diag_control.lua" > "$D/diag_control.log" 2>&1
  grep -E 'swapped|diag session|FATAL' "$D/diag_control.log"; grep -q 'diag session ready' "$D/diag_control.log" && break
done
worker() { for i in $(seq $2 4 $N); do mkdir -p "$D/w$1"; [ -d "$D/w$1/s" ] || cp -a "$D/session" "$D/w$1/s"
  mkdir -p "$D/calls/r$i"; LYRANDEL_HOST_CALL_LOG_DIR="$D/calls/r$i" timeout 180 ardour7-export -b float -o "$D/r$i.wav" "$D/w$1/s" lyrtest > "$D/r$i.log" 2>&1; echo "$i $?" >> "$D/rc.txt"; done; }
for w in 1 2 3 4; do worker $w $w & done; wait
/usr/bin/python3 - "$D" <<'PY'
import glob, subprocess, sys, collections, numpy as np
c = collections.Counter()
for f in sorted(glob.glob(sys.argv[1] + "/r*.wav")):
    x = np.frombuffer(subprocess.run(["sox", f, "-t", "f32", "-"], capture_output=True).stdout, dtype=np.float32).reshape(-1, 2)
    if not len(x): c["empty file"] += 1; continue
    verdict = tuple("sound" if np.max(np.abs(x[:, k])) > 1e-3 else "SILENT" for k in (0, 1))
    c["ACE(L) %s / Instrument(R) %s" % verdict] += 1
    print(f.split("/")[-1], "ACE(L) %s / Instrument(R) %s" % verdict, file=open(sys.argv[1] + "/verdicts.txt", "a"))
crashed = sum(1 for l in open(sys.argv[1] + "/rc.txt") if l.split()[1] != "0")
print("renders:", dict(c), "| ardour7-export non-zero exits:", crashed)
PY
