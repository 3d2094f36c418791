#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Selecting a row loads its sheet; after one field is edited, "Mise à jour"
rewrites that sheet (and only that field changes) and says so in a box."""
import os

from e2e import M31, M42, Scenario, check, make_quadrant_jpeg, sheet_differences, wait_for

with Scenario("update_sheet") as sc:
    work = sc.workdir()
    jpeg = make_quadrant_jpeg(os.path.join(sc.workdir("pictures"), "m31.jpg"))
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    db.insert(M31, photo_path=jpeg)
    db.insert(M42)
    before = {i: db.sheet(i) for i in db.ids()}

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(2)
    app.select_row(1)
    app.replace_text("FieldPlace", "Observatoire de Haute-Provence")
    sc.screenshot("place-edited")
    app.press("Mise à jour")
    box = app.dialog("Information:")
    said = box.text()
    check("La fiche a bien été mise à jour." in said, f"the update box says {said!r}")
    box.ok()

    expected = dict(M42, orvenne_lieu="Observatoire de Haute-Provence")
    wait_for(lambda: db.sheet(2)["orvenne_lieu"] == expected["orvenne_lieu"], 5,
             "the new place to reach Orvenne.sqlite")
    after = db.sheet(2)
    problems = sheet_differences(after, expected)
    check(not problems, "the updated sheet is not the loaded one with the new place:\n  "
          + "\n  ".join(problems))
    check((after["photo_quoted"], after["orvenne_photo_size"]) == ("'0'", 0),
          f"the sheet without photo now has photo {after['photo_quoted'][:20]} "
          f"size {after['orvenne_photo_size']}")
    check(db.sheet(1) == before[1], "updating the second sheet changed the first")
