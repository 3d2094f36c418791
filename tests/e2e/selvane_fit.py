#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Selvane on a 1280 x 720 screen, smaller than its 1180 x 720 window with a
title bar: the whole window, frame included, is on the screen, shrunk alike in
both directions, and its bottom line (the southern hemisphere box) is drawn."""
import os
import time

from e2e import Scenario, check

SCREEN = (1280, 720)
SIZE = (1180, 720)
SELVANE_TITLE = "Selvane — Phases de la Lune"

with Scenario("selvane_fit", screen=SCREEN) as sc:
    selvane = os.path.join(os.path.dirname(sc.orvenne), "Selvane")
    sc.procs.start("Selvane", [selvane], cwd=sc.workdir(), env=sc.x.env,
                   stdout=open(os.path.join(sc.dir, "selvane.out"), "wb"),
                   stderr=open(os.path.join(sc.dir, "selvane.err"), "wb"))
    wid = sc.x.wait_window(SELVANE_TITLE, 20)
    time.sleep(1.0)
    gx, gy, gw, gh = sc.x.geometry(wid)
    left, right, top, bottom = sc.x.frame_extents(wid)
    outer = (gx - left, gy - top, gx + gw + right, gy + gh + bottom)
    sc.screenshot("selvane")
    check(outer[0] >= 0 and outer[1] >= 0 and outer[2] <= SCREEN[0] and outer[3] <= SCREEN[1],
          f"Selvane with its frame spans {outer[:2]}..{outer[2:]} (client {gw} x {gh} at ({gx}, {gy}), "
          f"frame {left, right, top, bottom}), outside the {SCREEN[0]} x {SCREEN[1]} screen")
    check(top > 0, f"Selvane has no title bar (frame {left, right, top, bottom})")
    factor = gw / SIZE[0]
    check(factor < 1 and abs(gh / SIZE[1] - factor) < 0.02,
          f"Selvane is {gw} x {gh}: not {SIZE[0]} x {SIZE[1]} shrunk alike in both directions")
    # The hemisphere box's line, at the bottom left above the margin, shows text.
    shot = sc.x.grab().crop(gx + 10, gy + gh - round(50 * factor), round(320 * factor), round(40 * factor))
    base = shot.dominant()
    check(len(set(shot.colours())) > 2 and any(p != base for p in shot.colours()),
          "nothing is drawn along the bottom of Selvane's left column, where the hemisphere box is")
    print(f"Selvane client {gw} x {gh} at ({gx}, {gy}): factor {factor:.3f}")
