#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The "Selvane" toolbar button starts the real moon-phase companion built
beside orvenne: its window comes up on the display with the Moon drawn, and it
keeps running when the notebook closes."""
import os

from e2e import Scenario, check, pid_alive
from e2e.screen import close

SELVANE_TITLE = "Selvane — Phases de la Lune"

with Scenario("moon_phases") as sc:
    selvane = os.path.join(os.path.dirname(sc.orvenne), "Selvane")
    check(os.access(selvane, os.X_OK), f"no Selvane built beside orvenne: {selvane}")
    app = sc.start_orvenne()
    app.wait_main_window()
    check(not sc.x.find(SELVANE_TITLE), "a Selvane window is up before any click")

    app.press("Selvane")
    wid = app.wait(lambda: (sc.x.find(SELVANE_TITLE) or [None])[0], 20,
                   f'a window titled "{SELVANE_TITLE}" after a click on "Selvane"')
    pid = sc.x.pid_of(wid)
    check(pid is not None, f"the Selvane window 0x{wid:x} has no _NET_WM_PID")
    sc.procs.adopt("Selvane", pid)
    exe = os.path.realpath(f"/proc/{pid}/exe")
    check(exe == os.path.realpath(selvane),
          f"the window belongs to {exe}, not to the Selvane beside orvenne ({selvane})")

    # The left column shows the Moon's whole disc, lit part and night side,
    # on the window's near-black background (11, 14, 20).
    def moon_pixels():
        x, y, w, h = sc.x.geometry(wid)
        panel = sc.x.grab().crop(x + 16, y + 40, 320, 290)
        pixels = [panel.pixel(px, py) for py in range(panel.height) for px in range(panel.width)]
        disc = sum(1 for p in pixels if not close(p, (11, 14, 20), 8))
        lit = sum(1 for p in pixels if sum(p) > 3 * 150)
        return disc, lit
    app.wait(lambda: moon_pixels()[0] > 40000, 10, "the Moon's disc to be drawn in Selvane")
    disc, lit = moon_pixels()
    print(f"measured: Selvane's Moon covers {disc} pixels, {lit} of them lit")
    shot = sc.screenshot("selvane")
    check(disc < 80000, f"{disc} pixels differ from the background around the Moon; see {shot}")

    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
    check(pid_alive(pid), "closing the notebook also ended Selvane")
