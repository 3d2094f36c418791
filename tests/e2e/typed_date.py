#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A date typed into the date field with the keyboard, as a user types it: a
click on the day, then day, Tab, month, Tab, year. Saved, the sheet holds that
date, and the time field beside it keeps its own text."""
from e2e import ETOILE, LAYOUT, Scenario, check, sheet_differences, wait_for

CASES = [  # keys typed, with Tab between the parts, and the date stored
    (["25", "12", "2025"], "25/12/2025"),
    (["5", "3", "2024"], "05/03/2024"),
]

with Scenario("typed_date") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.wait_list_rows(0)
    db = app.database
    for n, (parts, stored) in enumerate(CASES, start=1):
        app.fill_form(ETOILE, skip=["orvenne_date"])
        x, y, w, h = LAYOUT["FieldDate"]
        sc.x.click(*app.at(x + 12, y + h // 2))   # on the day's digits
        for i, part in enumerate(parts):
            if i:
                sc.x.key("Tab")
            sc.x.type(part)
        sc.screenshot(f"date-typed-{n}")
        app.press("Enregistrer")
        app.dialog("Information:").yes()
        wait_for(lambda: db.count() == n, 10, f"sheet {n} to reach Orvenne.sqlite")
        row = db.sheet(max(db.ids()))
        typed = " Tab ".join(parts)
        check(row["orvenne_date"] == stored,
              f"typed {typed} into the date field; the sheet holds {row['orvenne_date']!r}, "
              f"expected {stored!r}")
        problems = sheet_differences(row, dict(ETOILE, orvenne_date=stored))
        check(not problems, f"after typing {typed} into the date field the sheet differs:\n  "
              + "\n  ".join(problems))
        app.wait_list_rows(n)
