#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
""""Supprimer" names the selected sheet; No keeps it, Yes removes it from the
file and from the list."""
import os

from e2e import M31, M42, SATURNE, Scenario, check, wait_for

with Scenario("delete_sheet") as sc:
    work = sc.workdir()
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    for sheet in (M31, M42, SATURNE):
        db.insert(sheet)

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(3)
    app.select_row(1)
    app.press("Supprimer")
    box = app.dialog("Orvenne")
    said = box.text()
    check('Voulez vous vraiment supprimer la fiche sélectionnée. "M42" ?' in said,
          f"the delete question says {said!r}")
    box.no()
    app.wait_list_rows(3)
    check(db.ids() == [1, 2, 3], f"after No the file holds ids {db.ids()}")

    app.press("Supprimer")
    app.dialog("Orvenne").yes()
    wait_for(lambda: db.ids() == [1, 3], 10, "sheet 2 to leave Orvenne.sqlite")
    app.wait_list_rows(2)
