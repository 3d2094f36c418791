#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The night-vision switch with the real red-filter companion: the Carmelle
built beside orvenne turns every CRTC red (green and blue ramps at zero, read
back from the X server), and the second click ends it and gives the screen
its ramps back."""
import os

from e2e import Scenario, check, pid_alive
from e2e.ramps import as_restored, is_red, read_ramps, sketch


def options(parser):
    parser.add_argument("--probe", required=True, help="the ramp probe (XRRGetCrtcGamma)")


with Scenario("red_filter", options=options) as sc:
    carmelle = os.path.join(os.path.dirname(sc.orvenne), "Carmelle")
    check(os.access(carmelle, os.X_OK), f"no Carmelle built beside orvenne: {carmelle}")
    probe = os.path.abspath(sc.args.probe)
    before = read_ramps(sc.x, probe)
    check(before, "the display reports no CRTC with a gamma ramp")
    state = os.path.join(sc.x.env["XDG_RUNTIME_DIR"], "carmelle")
    key = sc.x.display.lstrip(":").split(".")[0]

    app = sc.start_orvenne()
    app.wait_main_window()
    app.click("SwitchNightVision")
    red = app.wait(lambda: (lambda r: r if is_red(r) else None)(read_ramps(sc.x, probe)), 10,
                   "the switch to turn the screen red")
    print("measured: ramps while on: " + sketch(red))

    def holder():
        try:
            with open(os.path.join(state, key + ".verrou")) as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return None
    pid = app.wait(holder, 5, "Carmelle to note its pid in its lock file")
    sc.procs.adopt("Carmelle", pid)
    exe = os.path.realpath(f"/proc/{pid}/exe")
    check(exe == os.path.realpath(carmelle), f"the filter running is {exe}, not {carmelle}")
    check(os.path.exists(os.path.join(state, key + ".rampes")),
          "Carmelle keeps no saved ramps while the screen is red")

    app.click("SwitchNightVision")
    app.wait(lambda: not pid_alive(pid), 10, f"the second click to end Carmelle (pid {pid})")
    after = read_ramps(sc.x, probe)
    expected = as_restored(before)
    check(after == expected, f"the screen did not get its ramps back: {sketch(after)} "
          f"instead of {sketch(expected)}")
    check(not os.path.exists(os.path.join(state, key + ".rampes")),
          "the saved ramps outlived the filter")

    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
