#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second start on the database that a running Orvenne holds: a box says so
in French, the second program ends with status 0 without touching the file,
the first one's window, minimised before, comes back to the front with the
focus, and it goes on saving. A first copy killed with SIGKILL leaves its
socket behind: the next start is not blocked by it and is brought forward by
a second start in its turn."""
import os
import signal

from e2e import M31, Scenario, check, wait_for

with Scenario("second_start") as sc:
    first = sc.start_orvenne()
    first.wait_main_window()
    # The window is up before the database is made; the list shows once it is.
    first.wait_list_rows(0)
    path = os.path.join(first.workdir, "Orvenne.sqlite")
    with open(path, "rb") as f:
        before = f.read()
    changed = os.stat(path).st_mtime_ns

    # Out of the way, as a user leaves a window they forgot.
    sc.x.run(["xdotool", "windowminimize", str(first.main)])
    wait_for(lambda: not sc.x.is_viewable(first.main), 10, "the first window to be minimised")
    check(sc.x.active_window() != first.main, "the minimised first window is still the active one")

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
    wait_for(lambda: sc.x.is_viewable(first.main) and sc.x.active_window() == first.main, 10,
             "the first window to come back to the front, active, after the second start "
             f"(active window: {sc.x.active_window()}, first: {first.main})")
    sc.screenshot("first-in-front")
    first.wait_settled()  # back where it was, before typing into it

    # The first program still owns the file and saves into it.
    check(first.running(), "the first program ended when the second started")
    first.fill_form(M31)
    first.press("Enregistrer")
    first.dialog("Information:").yes()
    first.wait_list_rows(1)
    check(first.database.count() == 1, f"the first program's save left {first.database.count()} sheets")

    # Killed, the first copy leaves its socket; the next first copy replaces it.
    first.proc.send_signal(signal.SIGKILL)
    first.wait_exit("SIGKILL")
    third = sc.start_orvenne(first.workdir)
    third.wait_main_window()
    sc.x.run(["xdotool", "windowminimize", str(third.main)])
    wait_for(lambda: not sc.x.is_viewable(third.main), 10, "the third window to be minimised")
    fourth = sc.start_orvenne(first.workdir)
    fourth.dialog("Orvenne", 30).ok()
    status = fourth.wait_exit("OK in its box", 10)
    check(status == 0, f"the start after the kill's successor ended with status {status}, expected 0")
    wait_for(lambda: sc.x.is_viewable(third.main) and sc.x.active_window() == third.main, 10,
             "the window of the copy started after the kill to come to the front")
