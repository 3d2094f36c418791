# SPDX-License-Identifier: GPL-3.0-or-later
"""The display's CRTC gamma ramps, read with the ramp probe (XRRGetCrtcGamma),
for scenarios that check what the red-filter companion does to the screen.
Screenshots cannot show it: the ramps act after the frame buffer."""
from .waiting import Failure


def read_ramps(x, probe):
    """[{'screen', 'crtc', 'R', 'G', 'B'}] for every CRTC with a ramp."""
    out = x.run([probe])
    crtcs = []
    for line in out.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "crtc":
            crtcs.append({"screen": int(words[1]), "crtc": int(words[2])})
        elif words[0] in ("R", "G", "B") and crtcs:
            crtcs[-1][words[0]] = [int(v) for v in words[1:]]
        else:
            raise Failure(f"unexpected line from the ramp probe: {line[:80]!r}")
    return crtcs


def identity(n):
    return [(i * 65535 * 2 + (n - 1)) // (2 * (n - 1)) for i in range(n)] if n > 1 else [65535]


def as_restored(crtcs):
    """What the screen must show once the filter gives it back: its ramps,
    with a channel that read all zeros (a fresh Xvfb) taken as the identity."""
    out = []
    for c in crtcs:
        d = dict(c)
        for ch in "RGB":
            if not any(d[ch]):
                d[ch] = identity(len(d[ch]))
        out.append(d)
    return out


def is_red(crtcs):
    """Every CRTC: green and blue off, red rising to a visible level."""
    return bool(crtcs) and all(not any(c["G"]) and not any(c["B"]) and max(c["R"]) > 0 for c in crtcs)


def sketch(crtcs):
    return "; ".join(f"screen {c['screen']} crtc {c['crtc']}: "
                     + " ".join(f"{ch}[{c[ch][0]} {c[ch][len(c[ch]) // 2]} {c[ch][-1]}]" for ch in "RGB")
                     for c in crtcs)
