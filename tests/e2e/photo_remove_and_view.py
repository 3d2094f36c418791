#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A double click on the preview opens the photo in its own window, at the
picture's proportions, which Escape closes; a right click offers to remove the
photo, and once removed and updated the sheet is stored as one without photo."""
import os
import time

from e2e import M31, M42, Scenario, check, make_quadrant_jpeg, wait_for
from e2e.fixtures import QUADRANTS
from e2e.screen import close

with Scenario("photo_remove_and_view") as sc:
    work = sc.workdir()
    # Four times as wide as high: nothing like the 315 x 290 preview.
    jpeg = make_quadrant_jpeg(os.path.join(sc.workdir("pictures"), "m31.jpg"), 800, 200)
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    db.insert(M31, photo_path=jpeg)
    db.insert(M42)
    without = db.sheet(2)

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(2)
    app.select_row(0)
    preview = app.centre("ImagePhoto")

    # -- the photo in its own window ----------------------------------------
    app.x.run(["xdotool", "mousemove", "--sync", str(preview[0]), str(preview[1]),
               "click", "--repeat", "2", "--delay", "80", "1"])
    title = "Photo — " + M31["orvenne_nom"]
    viewer = app.x.wait_window(title)
    wait_for(lambda: app.x.is_viewable(viewer), 5, "the photo window to be shown")
    _, _, w, h = app.x.geometry(viewer)
    check(h > 0 and abs(w / h - 4.0) < 0.08,
          f"the photo window is {w} x {h}, not the 4:1 of the 800 x 200 picture")
    sc.screenshot("photo-window")
    vx, vy, _, _ = app.x.geometry(viewer)
    screen = app.x.grab()
    for name, (fx, fy) in {"top left": (0.25, 0.25), "top right": (0.75, 0.25),
                           "bottom left": (0.25, 0.75), "bottom right": (0.75, 0.75)}.items():
        got = screen.crop(vx + round(w * fx) - 5, vy + round(h * fy) - 5, 10, 10).mean()
        check(close(got, QUADRANTS[name], 40),
              f"the photo window shows {tuple(round(c) for c in got)} in its {name} quarter, "
              f"not the picture's {QUADRANTS[name]}")
    app.x.focus(viewer)
    app.x.key("Escape")
    app.x.wait_gone(viewer, 10, "the photo window to close on Escape")
    check(not app.x.find(title), "a window titled " + repr(title) + " is still there after Escape")

    # -- removing the photo -------------------------------------------------
    app.x.click(preview[0], preview[1], button=3)
    # The menu opens at the pointer; its first entry is « Retirer la photo ».
    time.sleep(0.5)   # the menu takes the keys once it is up
    app.x.key("Down", "Return")
    box = app.dialog("Orvenne")
    said = box.text()
    check("retirer la photo" in said, f"the question box says {said!r}")
    box.yes()
    app.press("Mise à jour")
    app.dialog("Information:").ok()
    wait_for(lambda: db.sheet(1)["photo_type"] != "blob", 5, "the photo to leave Orvenne.sqlite")
    removed = db.sheet(1)
    check((removed["photo_quoted"], removed["orvenne_photo_size"])
          == (without["photo_quoted"], without["orvenne_photo_size"]),
          f"the sheet whose photo was removed has photo {removed['photo_quoted'][:20]} size "
          f"{removed['orvenne_photo_size']}, a sheet saved without one {without['photo_quoted']} "
          f"size {without['orvenne_photo_size']}")
    check(removed["orvenne_nom"] == M31["orvenne_nom"], "the update changed the sheet's name")
