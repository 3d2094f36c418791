#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A database written beforehand the way files written on Windows look (CR LF
in multi-line texts, a JPEG photo, a sheet without photo whose photo column
holds the text '0'): its rows are listed and both sheets load, each with its
photo area; updating them unchanged rewrites them identically."""
import os

from e2e import (M31, SATURNE, Scenario, check, is_uniform, make_quadrant_jpeg,
                 quadrant_mismatches, sheet_differences)

with Scenario("windows_file") as sc:
    work = sc.workdir()
    jpeg = make_quadrant_jpeg(os.path.join(sc.workdir("pictures"), "m31.jpg"), 640, 480)
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    db.insert(M31, photo_path=jpeg)
    db.insert(SATURNE)
    before = {i: db.sheet(i) for i in db.ids()}

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(2)

    app.select_row(0)
    app.wait(lambda: not quadrant_mismatches(app.grab_control("ImagePhoto")), 10,
             "the photo of the first sheet to show in the preview")
    sc.screenshot("first-sheet-loaded")
    app.select_row(1)
    app.wait(lambda: is_uniform(app.grab_control("ImagePhoto", inset=1)), 10,
             "the photo area to show nothing for the sheet without photo")

    sc.screenshot("second-sheet-loaded")
    for row, sheet_id in ((1, 2), (0, 1)):
        app.select_row(row)
        app.press("Mise à jour")
        app.dialog("Information:").ok()   # shown once the update has run
        after = db.sheet(sheet_id)
        problems = sheet_differences(after, before[sheet_id])
        if after["photo"] != before[sheet_id]["photo"]:
            problems.append(f"photo: {after['photo_type']} of {len(after['photo'] or b'')} bytes "
                            f"instead of {before[sheet_id]['photo_quoted'][:12]}...")
        if after["orvenne_photo_size"] != before[sheet_id]["orvenne_photo_size"]:
            problems.append(f"orvenne_photo_size: {after['orvenne_photo_size']}")
        check(not problems, f"sheet {sheet_id}, loaded then updated untouched, changed:\n  "
              + "\n  ".join(problems))
