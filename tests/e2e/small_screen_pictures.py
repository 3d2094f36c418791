#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the pictures of the main window shrunk to fit small screens, as in
docs/: three sheets in the list, the first one loaded with its photo. Not a
test; run by hand, once per screen:

  python3 tests/e2e/small_screen_pictures.py --orvenne build/app/orvenne \\
      --sqlite3 sqlite3 --screen 1366x768 --output docs/main-window-1366x768.png
  python3 tests/e2e/small_screen_pictures.py ... --screen 1280x720 \\
      --output docs/main-window-1280x720.png
  python3 tests/e2e/small_screen_pictures.py ... --screen 1920x1080 --qt-scale 1.5 \\
      --output docs/main-window-1920x1080-150.png

--qt-scale sets QT_SCALE_FACTOR for the program: Qt then draws it at that
scale, as a desktop set to that percentage would. The whole screen is taken,
so that the picture shows the window inside it.
"""
import os
import sys
import time

from e2e import Scenario
from e2e.fixtures import showcase_database


def screen_size(text):
    w, _, h = text.partition("x")
    return int(w), int(h)


def options(p):
    p.add_argument("--output", required=True)
    p.add_argument("--screen", type=screen_size, default=(1366, 768))
    p.add_argument("--qt-scale", default=None)


# The display's size must be known before the scenario starts its display.
_screen = (1366, 768)
for i, arg in enumerate(sys.argv):
    if arg == "--screen" and i + 1 < len(sys.argv):
        _screen = screen_size(sys.argv[i + 1])
    elif arg.startswith("--screen="):
        _screen = screen_size(arg.split("=", 1)[1])

with Scenario("small_screen_pictures", options=options, screen=_screen) as sc:
    work = sc.workdir()
    showcase_database(sc, work)
    env = {"QT_SCALE_FACTOR": sc.args.qt_scale} if sc.args.qt_scale else None
    app = sc.start_orvenne(work, env=env)
    app.wait_main_window()
    app.wait_list_rows(3)
    app.select_row(0)
    app.wait(lambda: app.grab_control("ImagePhoto").mean()[0] < 120, 10, "the photo to show")
    sc.x.move(_screen[0] - 1, _screen[1] - 1)   # no pointer over the window
    time.sleep(0.5)
    picture = sc.x.grab()
    picture.save_png(os.path.abspath(sc.args.output))
    x, y = app.origin
    w, h = app.size
    print(f"wrote {sc.args.output} ({picture.width} x {picture.height}); main window client "
          f"{w} x {h} at ({x}, {y}), {app.scale:.3f} screen pixels per layout pixel")
