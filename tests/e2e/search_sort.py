#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ctrl+F and a search typed without accents show only the sheets that contain
it; a row of that shorter list updates its own sheet; Escape brings every
sheet back; the "Date" column title sorts by date, then (again) in reverse,
and deleting a row of the sorted list removes the sheet shown in it."""
import os

from e2e import LAYOUT, M31, M42, SATURNE, Scenario, check, wait_for

M43 = dict(M42, orvenne_nom="M43", orvenne_autrenom="Nébuleuse de De Mairan",
           orvenne_date="15/03/2026")
# Stored order (ids 1 to 4) differs from the date order: M31 2021, M42 2022,
# Saturne 2023, M43 2026.
SHEETS = [M42, M31, M43, SATURNE]
DATE_TITLE_X = LAYOUT["ListSheets"][0] + 1 + 100 + 100 + 200 + 40  # centre of "Date"

with Scenario("search_sort") as sc:
    work = sc.workdir()
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    for sheet in SHEETS:
        db.insert(sheet)
    before = {i: db.sheet(i) for i in db.ids()}

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(4)

    app.click("FieldName")          # the search is reached from anywhere
    app.x.key("ctrl+f")
    app.x.type("nebuleuse")
    app.wait_list_rows(2)           # M42 and M43, "Nébuleuse" in their texts
    sc.screenshot("searched")
    app.select_row(1)
    app.replace_text("FieldPlace", "Pic du Midi")
    app.press("Mise à jour")
    app.dialog("Information:").ok()
    wait_for(lambda: db.sheet(3)["orvenne_lieu"] == "Pic du Midi", 5,
             "the second row of the search, M43 (id 3), to get the new place")
    for i in (1, 2, 4):
        check(db.sheet(i) == before[i], f"the update of the search's second row changed sheet {i}")

    app.click("FieldSearch")
    app.x.key("Escape")
    app.wait_list_rows(4)

    header_y = app.at(0, LAYOUT["ListSheets"][1] + 11)[1]
    app.x.click(app.at(DATE_TITLE_X, 0)[0], header_y)
    app.x.click(app.at(DATE_TITLE_X, 0)[0], header_y)   # again: latest first
    sc.screenshot("sorted-by-date-descending")
    app.select_row(3)                # the earliest sheet, M31 (id 2)
    app.press("Supprimer")
    box = app.dialog("Orvenne")
    said = box.text()
    check('"M31"' in said, f"the last row of the list sorted by date, latest first, is not M31: {said!r}")
    box.yes()
    wait_for(lambda: db.ids() == [1, 3, 4], 10, "sheet 2 (M31) to leave Orvenne.sqlite")
    app.wait_list_rows(3)
