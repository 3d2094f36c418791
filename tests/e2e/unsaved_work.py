#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typed work survives a crash: while the form holds a sheet that is stored
nowhere, a draft lies beside the database; after SIGKILL the next start offers
it back, and saving it (with Ctrl+S) stores what was typed before the kill.
Then Suppr in the list asks the delete question, where Return alone deletes
nothing."""
import os
import signal

from e2e import ETOILE, Scenario, check, sheet_differences, wait_for

DRAFT = "Orvenne.sqlite.brouillon"

with Scenario("unsaved_work") as sc:
    work = sc.workdir()
    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.fill_form(ETOILE, skip=["orvenne_date"])
    draft = os.path.join(work, DRAFT)
    last_typed = ETOILE["orvenne_detailsobserv"].replace("\r\n", "\n").encode()

    def draft_holds_everything():
        try:
            with open(draft, "rb") as f:
                return last_typed in f.read()
        except OSError:
            return False
    wait_for(draft_holds_everything, 10, f"the draft {DRAFT} beside the database to hold the typed sheet")
    app.proc.send_signal(signal.SIGKILL)
    status = app.wait_exit("SIGKILL", 10)
    check(status == -signal.SIGKILL, f"orvenne ended with {status}, not by SIGKILL")
    check(app.database.count() == 0, "the typed sheet reached the database before the kill")

    app = sc.start_orvenne(work)
    box = app.dialog("Information:", 30)
    said = box.text()
    check("Une fiche non enregistrée a été retrouvée. La restaurer ?" in said,
          f"the restart asked {said!r}")
    box.yes()
    app.wait_main_window()
    app.x.key("ctrl+s")     # the shortcut of "Enregistrer", question included
    box = app.dialog("Information:")
    said = box.text()
    check("Vous ête sur le point d'enregistrer une nouvelle notes." in said,
          f"Ctrl+S asked {said!r}")
    box.yes()
    db = app.database
    wait_for(lambda: db.count() == 1, 10, "the restored sheet to reach Orvenne.sqlite")
    row = db.sheet(db.ids()[0])
    problems = sheet_differences(row, dict(ETOILE, orvenne_date=row["orvenne_date"]))
    check(not problems, "the restored sheet differs from what was typed before the kill:\n  "
          + "\n  ".join(problems))
    wait_for(lambda: not os.path.exists(draft), 5, "the draft to go once the sheet was saved")

    app.wait_list_rows(1)
    app.select_row(0)
    app.x.key("Delete")     # Suppr in the list: "Supprimer" and its question
    app.dialog("Orvenne").press_return()
    app.no_dialog("Orvenne", 1.0)
    check(db.count() == 1,
          f"Return on the delete question deleted the sheet (the file holds {db.count()} sheets)")
    app.wait_list_rows(1)
