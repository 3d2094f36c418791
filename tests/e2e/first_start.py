#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""First start in an empty folder: the splash "Orvenn" for about two seconds,
then the main window at its fixed size; Orvenne.sqlite and its table appear."""
import os
import time

from e2e import MAIN_SIZE, SPLASH_TITLE, TABLE_DEFINITION, Scenario, check

with Scenario("first_start") as sc:
    app = sc.start_orvenne()
    splash = sc.x.wait_window(SPLASH_TITLE, 20)
    splash_seen = time.monotonic()
    sx, sy, sw, sh = sc.x.geometry(splash)
    check((sw, sh) == (645, 405), f"the splash is {sw} x {sh}, expected 645 x 405")
    check(abs(2 * sx + sw - 1600) <= 2 and abs(2 * sy + sh - 1000) <= 2,
          f"the splash at ({sx}, {sy}) is not centred on the 1600 x 1000 screen")
    check(sc.x.frame_extents(splash) == (0, 0, 0, 0),
          f"the splash has a frame {sc.x.frame_extents(splash)}, expected none")
    app.wait_main_window()
    shown_after = time.monotonic() - splash_seen
    sc.x.wait_gone(splash, 10, "the splash to close once the main window is up")
    clock = app.wait(app.clock_rows, 3, "the status bar clock to show the time")
    frame = sc.x.frame_extents(app.main)
    width, height = app.size
    print(f"measured: splash up {shown_after:.2f} s before the main window; main window "
          f"client area {width} x {height} at {app.origin}, frame {frame}; "
          f"clock text on rows {clock[0]}..{clock[1]}")
    check(1.5 <= shown_after <= 10,
          f"the main window came {shown_after:.2f} s after the splash, expected about 2 s")
    # The inner area is 1234 x 820; the status bar lies in its bottom rows, below
    # the lowest frames (which end at 790).
    check((width, height) == MAIN_SIZE and 790 <= clock[0] and clock[1] < MAIN_SIZE[1],
          f"the main window's client area is {width} x {height} with the clock on rows "
          f"{clock[0]}..{clock[1]}: expected 1234 x 820 with the status bar in its bottom "
          "rows, below the frames")
    outer_w, outer_h = width + frame[0] + frame[1], height + frame[2] + frame[3]
    left, top = app.origin[0] - frame[0], app.origin[1] - frame[2]
    # The program centres its window before the window manager has framed it,
    # so the decorations may shift it by their own size, no more.
    slack_x, slack_y = frame[0] + frame[1] + 2, frame[2] + frame[3] + 2
    check(abs(2 * left + outer_w - 1600) <= slack_x and abs(2 * top + outer_h - 1000) <= slack_y,
          f"the main window (frame at {left},{top}, {outer_w} x {outer_h}) is not centred "
          "on the 1600 x 1000 screen")

    db = app.database
    check(db.exists(), f"no Orvenne.sqlite in the working folder {app.workdir}")
    schema = {r["name"]: r["sql"] for r in db.schema()}
    # Beside the table: the search index (a full-text table and the engine's
    # five tables behind it, and a contentless one of short pieces with its
    # four), its list of changed sheets, the three triggers that keep that list
    # and the version of the index.
    expected = {"orvenne", "sqlite_sequence", "orvenne_recherche", "orvenne_recherche_attente",
                "orvenne_recherche_version",
                "orvenne_recherche_ajout", "orvenne_recherche_modif", "orvenne_recherche_suppr"}
    expected |= {"orvenne_recherche_" + part for part in ("data", "idx", "content", "docsize", "config")}
    expected |= {"orvenne_recherche_court"}
    expected |= {"orvenne_recherche_court_" + part for part in ("data", "idx", "docsize", "config")}
    # And the observing sites and the instruments, each in a table of its own.
    expected |= {"orvenne_sites", "orvenne_telescopes", "orvenne_oculaires", "orvenne_lentilles", "orvenne_filtres",
                 "orvenne_optiques_fixes"}
    check(set(schema) == expected,
          f"the file holds {sorted(schema)}, expected the table orvenne (and sqlite_sequence) "
          "with the search index, the sites and the instruments")
    check(schema["orvenne"] == TABLE_DEFINITION,
          f"table orvenne is defined as\n  {schema['orvenne']!r}\nexpected\n  {TABLE_DEFINITION!r}")
    check(db.count() == 0, "a new database holds sheets")
    check(app.list_rows() == [], f"the sheet list of a new database shows {len(app.list_rows())} rows")
    check(sorted(os.listdir(app.workdir)) == ["Orvenne.sqlite"],
          f"the program wrote {sorted(os.listdir(app.workdir))} in its working folder")
