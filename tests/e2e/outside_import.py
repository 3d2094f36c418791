#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sheets imported from a terminal while the window is open show up in its
list by themselves, within a few seconds; the sheet loaded in the form keeps
its row, so an update still writes that sheet and no other, and the new row
loads the imported sheet. A sheet deleted by another program while a delete
question is open does not turn the answer onto another sheet."""
import os
import subprocess
import time

from e2e import M31, M42, SATURNE, Scenario, check, wait_for

with Scenario("outside_import") as sc:
    # An OAL file made by the program itself, from a file of its own.
    source = sc.workdir("source")
    sc.db(os.path.join(source, "Orvenne.sqlite")).create_table()
    sc.db(os.path.join(source, "Orvenne.sqlite")).insert(SATURNE)
    exported = subprocess.run([sc.orvenne, "--export-oal", "saturne.xml"], cwd=source,
                              capture_output=True, text=True, timeout=30)
    check(exported.returncode == 0, f"the export ended with {exported.returncode}: {exported.stderr!r}")

    work = sc.workdir()
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    for sheet in (M42, M31):
        db.insert(sheet)
    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(2)
    app.select_row(0)                 # M42 in the form

    imported = subprocess.run([sc.orvenne, "--import-oal", os.path.join(source, "saturne.xml")], cwd=work,
                              capture_output=True, text=True, timeout=30)
    check(imported.returncode == 0, f"the import ended with {imported.returncode}: {imported.stderr!r}")
    check(db.ids() == [1, 2, 3], f"the import left the ids {db.ids()}, expected [1, 2, 3]")
    app.wait_list_rows(3, 5)          # nobody touched the window
    sc.screenshot("imported")

    before = {i: db.sheet(i) for i in db.ids()}
    app.replace_text("FieldPlace", "Pic du Midi")
    app.press("Mise à jour")
    app.dialog("Information:").ok()
    wait_for(lambda: db.sheet(1)["orvenne_lieu"] == "Pic du Midi", 5,
             "the loaded sheet, M42 (id 1), to get the new place")
    for i in (2, 3):
        check(db.sheet(i) == before[i], f"the update of the loaded sheet changed sheet {i}")

    app.select_row(2)
    app.press("Supprimer")
    box = app.dialog("Orvenne")
    said = box.text()
    check('"Saturne"' in said, f"the new third row does not load the imported Saturne: {said!r}")
    box.no()
    check(db.ids() == [1, 2, 3], "answering No deleted a sheet")

    # Another program deletes the first sheet while the window asks about the
    # second row's: the answer still goes to the sheet it asked about.
    app.select_row(1)                 # M31, id 2
    app.press("Supprimer")
    box = app.dialog("Orvenne")
    said = box.text()
    check('"M31"' in said, f"the second row's delete question is not about M31: {said!r}")
    db.execute("DELETE FROM orvenne WHERE id_orvenne = 1;")
    time.sleep(2.5)                   # the window looks at its file every second
    box.yes()
    wait_for(lambda: db.ids() == [3], 10,
             "M31 (id 2), the sheet asked about, to be the one deleted, leaving Saturne (id 3)")
    app.wait_list_rows(1, 5)
