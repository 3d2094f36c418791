#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Another program holds Orvenne.sqlite locked. At start the window comes up
painted within a few seconds and asks « Réessayer » or « Quitter »; once the
file is free, Réessayer opens it and the window works. A save met by the lock
later waits with the window still repainting (its clock goes on) and a text
in the status bar, and lands as soon as the file is free."""
import os
import sys
import time

from e2e import M31, M42, Scenario, check, is_uniform, wait_for

# Holds the file the way another program would: one command per line on stdin.
HOLDER = r"""
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
for line in sys.stdin:
    db.execute({"hold": "BEGIN EXCLUSIVE", "free": "ROLLBACK"}[line.strip()])
    print("done", flush=True)
"""

# The status bar's wide field, below the sheet list (client coordinates).
WIDE_FIELD = (205, 796, 600, 20)


def status(app):
    return app.grab_client(*WIDE_FIELD)


with Scenario("locked_file") as sc:
    work = sc.workdir()
    path = os.path.join(work, "Orvenne.sqlite")
    db = sc.db(path)
    db.create_table()
    db.insert(M31)
    import subprocess
    holder = sc.procs.start("holder", [sys.executable, "-c", HOLDER, path],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def tell(command):
        holder.stdin.write(command + "\n")
        holder.stdin.flush()
        check(holder.stdout.readline().strip() == "done", f"the holder could not {command} the file")

    tell("hold")
    app = sc.start_orvenne(work)
    app.wait_main_window()
    shown = time.monotonic()
    box = app.dialog("Orvenne", timeout=10)
    asked = time.monotonic() - shown
    sc.screenshot("locked-at-start")
    check(asked <= 3.0, f"the question came {asked:.1f} s after the window, expected at most 3 s")
    window = app.grab_client(0, 0, 1234, 790)
    check(not is_uniform(window, 0.9), "the main window behind the question is unpainted "
          f"(one colour, {window.dominant()}, over nine tenths of it)")
    said = box.text()
    check("verrouillée" in said, f"the question says {said!r}, expected the file to be called locked")

    tell("free")
    box.press_return()                   # Réessayer
    app.wait_list_rows(1)
    app.no_dialog("Orvenne")

    # The same lock met by a save in the running window.
    before = status(app)
    tell("hold")
    app.fill_form(M42, skip=["orvenne_date"])
    app.press("Enregistrer")
    app.dialog("Information:").yes()
    wait_for(lambda: status(app).differs(before) > 0.01, 5, "the status bar to say the save waits")
    clock = app.grab_client(2, 796, 96, 20)
    sc.screenshot("save-waits")
    wait_for(lambda: app.grab_client(2, 796, 96, 20).differs(clock) > 0.01, 4,
             "the status bar clock to go on while the save waits (the window repaints)")
    tell("free")
    wait_for(lambda: db.count() == 2, 10, "the waiting save to reach Orvenne.sqlite once the file is free")
    app.wait_list_rows(2)
    wait_for(lambda: status(app).differs(before) <= 0.01, 5, "the status bar to drop the waiting text")
    app.no_dialog("Orvenne - DB_InsertOrvenne()")
