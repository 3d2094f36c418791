#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A sheet typed into the eleven fields and saved with "Enregistrer" and Yes is
stored exactly as typed and appended to the list."""
from e2e import ETOILE, Scenario, check, sheet_differences, today, wait_for

with Scenario("save_sheet") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.wait_list_rows(0)
    app.fill_form(ETOILE, skip=["orvenne_date"])
    sc.screenshot("form-filled")
    app.press("Enregistrer")
    box = app.dialog("Information:")
    said = box.text()
    check("Vous ête sur le point d'enregistrer une nouvelle notes." in said,
          f"the save question says {said!r}")
    box.yes()

    db = app.database
    wait_for(lambda: db.count() == 1, 10, "the sheet to reach Orvenne.sqlite")
    row = db.sheet(db.ids()[0])
    expected = dict(ETOILE, orvenne_date=row["orvenne_date"])
    check(row["orvenne_date"] in (app.start_date, today()),
          f"the date stored is {row['orvenne_date']!r}, expected the day of start "
          f"{app.start_date!r}")
    problems = sheet_differences(row, expected)
    check(not problems, "the stored sheet differs from what was typed:\n  " + "\n  ".join(problems))
    check((row["photo_quoted"], row["orvenne_photo_size"]) == ("'0'", 0),
          f"a sheet without photo stored photo {row['photo_quoted']} size {row['orvenne_photo_size']}, "
          "expected the text '0' and 0")
    app.wait_list_rows(1)
