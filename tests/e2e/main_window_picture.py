#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the picture of the main window shown in the README: three sheets in
the list, the first one loaded with its photo. Not a test; run by hand:

  python3 tests/e2e/main_window_picture.py --orvenne build/app/orvenne \\
      --sqlite3 sqlite3 --output docs/main-window.png
"""
import os
import time

from e2e import Scenario
from e2e.fixtures import showcase_database

with Scenario("main_window_picture",
              options=lambda p: p.add_argument("--output", required=True)) as sc:
    work = sc.workdir()
    showcase_database(sc, work)
    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(3)
    app.select_row(0)
    app.wait(lambda: app.grab_control("ImagePhoto").mean()[0] < 120, 10, "the photo to show")
    sc.x.move(1599, 999)   # no pointer over the window
    time.sleep(0.5)
    left, right, top, bottom = sc.x.frame_extents(app.main)
    x, y = app.origin
    w, h = app.size
    picture = sc.x.grab().crop(x - left, y - top, w + left + right, h + top + bottom)
    picture.save_png(os.path.abspath(sc.args.output))
    print(f"wrote {sc.args.output} ({picture.width} x {picture.height})")
