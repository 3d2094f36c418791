#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
""""Charger" opens the file requester; a JPEG chosen there shows in the preview
and, once the sheet is saved, is stored byte for byte."""
import os

from e2e import M31, Scenario, check, make_quadrant_jpeg, quadrant_mismatches, wait_for

with Scenario("photo") as sc:
    jpeg = make_quadrant_jpeg(os.path.join(sc.workdir("pictures"), "andromede.jpg"))
    app = sc.start_orvenne()
    app.wait_main_window()
    # Once the list shows, start-up is over and the preview has been drawn.
    app.wait_list_rows(0)
    placeholder = app.grab_control("ImagePhoto")
    app.fill_form(M31, skip=["orvenne_date", "orvene_heure"])
    app.click("ButtonNow")   # the time of start-up
    app.click("ButtonLoadPhoto")
    app.choose_file(jpeg)
    app.wait(lambda: not quadrant_mismatches(app.grab_control("ImagePhoto")), 10,
             "the preview to show the chosen JPEG scaled to 315 x 290")

    sc.screenshot("photo-chosen")
    app.press("Enregistrer")
    app.dialog("Information:").yes()
    db = app.database
    wait_for(lambda: db.count() == 1, 10, "the sheet to reach Orvenne.sqlite")
    row = db.sheet(db.ids()[0])
    with open(jpeg, "rb") as f:
        original = f.read()
    check(row["photo"] == original,
          f"orvenne_photo holds {row['photo_type']} of {len(row['photo'] or b'')} bytes, "
          f"not the {len(original)} bytes of the chosen file")
    check(row["orvenne_photo_size"] == len(original),
          f"orvenne_photo_size is {row['orvenne_photo_size']}, the file has {len(original)} bytes")
    check(row["orvene_heure"] in app.times_since_launch(),
          f"the clock button wrote {row['orvene_heure']!r}, not the time of start-up")
    app.wait(lambda: app.grab_control("ImagePhoto").differs(placeholder) < 0.01, 5,
             "the preview to show the placeholder again once the form is cleared")
