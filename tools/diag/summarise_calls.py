#!/usr/bin/env python3
"""Prints a call log of the diagnostic build (tools/diag/HostCallLog.cpp) with runs of alike
process calls folded into one line: who, what, the thread, and the values that differ."""
import sys

def rows(path):
    for line in open(path):
        t, thread, who, what, *v = line.rstrip("\n").split("\t")
        yield float(t), thread, who, what, [float(x) for x in v]

for path in sys.argv[1:]:
    print("==", path)
    blocks, last, first = [], None, None
    out = []
    current = None
    for t, thread, who, what, v in rows(path):
        if what == "process.more":
            continue
        if what in ("process", "block.in", "block.out"):
            if what == "process":
                playing = int(v[2]) & 2 if v[2] >= 0 else -1
                key = ("proc", who, thread, int(v[0]), int(v[1]) > 0, playing)
                current = [t, key, v]
            elif what == "block.in":
                current.append(v)
            else:
                current.append(v)
                proc_t, key, pv, vin, vout = current
                key = key + (vout[0] > 1e-3, vout[1] > 0, vin[1] > 0)
                if out and out[-1][0] == key:
                    out[-1][2] += 1; out[-1][4] = pv[3]
                    out[-1][5] = max(out[-1][5], vout[0]); out[-1][6] += vout[1]; out[-1][7] += vin[1]
                    if vin[2] >= 0 and out[-1][8] is None: out[-1][8] = (vin[2], pv[3])
                else:
                    out.append([key, proc_t, 1, pv[3], pv[3], vout[0], vout[1], vin[1], (vin[2], pv[3]) if vin[2] >= 0 else None, thread, who])
            continue
        out.append([("call", what), t, thread, who, v])
    for o in out:
        if o[0][0] == "call":
            print("%9.4f %-22s thr=%s who=%s %s" % (o[1], o[0][1], o[2], o[3][-4:], " ".join("%g" % x for x in o[4])))
        else:
            key = o[0]
            print("%9.4f process x%-5d thr=%s who=%s n=%d playing=%s pos %d..%d  in-events=%d first-note-on=%s  out: peak=%.3g midi=%d"
                  % (o[1], o[2], o[9], o[10][-4:], key[3], bool(key[5]), o[3], o[4], o[7], o[8], o[5], o[6]))
