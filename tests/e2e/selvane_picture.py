#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the picture of Selvane's window shown in the README, as it looks now
in Paris. Not a test; run by hand:

  python3 tests/e2e/selvane_picture.py --orvenne build/app/orvenne \\
      --sqlite3 sqlite3 --output docs/selvane.png
"""
import os
import time

from e2e import Scenario

SELVANE_TITLE = "Selvane — Phases de la Lune"

with Scenario("selvane_picture",
              options=lambda p: p.add_argument("--output", required=True)) as sc:
    selvane = os.path.join(os.path.dirname(sc.orvenne), "Selvane")
    env = dict(sc.x.env, TZ="Europe/Paris")
    sc.procs.start("Selvane", [selvane], cwd=sc.workdir(), env=env,
                   stdout=open(os.path.join(sc.dir, "selvane.out"), "wb"),
                   stderr=open(os.path.join(sc.dir, "selvane.err"), "wb"))
    wid = sc.x.wait_window(SELVANE_TITLE, 20)
    sc.x.move(1599, 999)   # no pointer over the window
    time.sleep(1.0)
    left, right, top, bottom = sc.x.frame_extents(wid)
    x, y, w, h = sc.x.geometry(wid)
    picture = sc.x.grab().crop(x - left, y - top, w + left + right, h + top + bottom)
    picture.save_png(os.path.abspath(sc.args.output))
    print(f"wrote {sc.args.output} ({picture.width} x {picture.height})")
