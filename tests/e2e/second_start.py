#!/usr/bin/env python3
"""A second start on the database that a running Orvenne holds: a box says so
in French, the second program ends with status 0 without touching the file,
and the first one goes on saving."""
import os

from e2e import M31, Scenario, check

with Scenario("second_start") as sc:
    first = sc.start_orvenne()
    first.wait_main_window()
    path = os.path.join(first.workdir, "Orvenne.sqlite")
    with open(path, "rb") as f:
        before = f.read()
    changed = os.stat(path).st_mtime_ns

    second = sc.start_orvenne(first.workdir)
    box = second.dialog("Orvenne", 30)
    said = box.text()
    expected = (f"Orvenne a déjà ouvert la base de données « {path} ». Utilisez la fenêtre "
                "d'Orvenne déjà ouverte : deux programmes sur le même fichier effaceraient les "
                "modifications l'un de l'autre.")
    check(said == expected, f"the second start says {said!r}, expected {expected!r}")
    box.ok()
    status = second.wait_exit("OK in its box", 10)
    check(status == 0, f"the second start ended with status {status}, expected 0")
    with open(path, "rb") as f:
        check(f.read() == before, "the second start changed the database file")
    check(os.stat(path).st_mtime_ns == changed, "the second start wrote to the database file")
    check(sorted(os.listdir(first.workdir)) == ["Orvenne.sqlite"],
          f"the working folder holds {sorted(os.listdir(first.workdir))}")

    # The first program still owns the file and saves into it.
    check(first.running(), "the first program ended when the second started")
    first.x.focus(first.main)
    first.fill_form(M31)
    first.press("Enregistrer")
    first.dialog("Information:").yes()
    first.wait_list_rows(1)
    check(first.database.count() == 1, f"the first program's save left {first.database.count()} sheets")
