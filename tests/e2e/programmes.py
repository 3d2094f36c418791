#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ctrl+G opens « Programmes d'observation » over the sheets of the file; with
« observés » chosen, a double click on M 42 loads into the form its first
observation, the sheet named NGC 1976 and dated 15/12/2020, not the later M42
sheet of 12/01/2022 (whose date would come first in a comparison of texts)."""
import time

from e2e import M31, M42, SATURNE, Scenario, check
from e2e.clipboard import read_clipboard
from e2e.screen import close, runs

TITLE = "Programmes d'observation"
# Client places in the window, as ui/programmes_window.cpp builds it.
OBSERVED_BUTTON = (365 + 50, 10 + 12)
LIST = (10, 75, 880, 485)

FIRST_M42 = {**M42, "orvenne_nom": "NGC 1976", "orvenne_autrenom": "-", "orvenne_date": "15/12/2020",
             "orvenne_lieu": "Pic du Midi"}


def list_rows(sc, origin):
    """Screen y of each row's centre in the object list, found as the bands
    of text in its first column below the column header."""
    x, y, _, h = LIST
    area = sc.x.grab().crop(origin[0] + x + 4, origin[1] + y + 1, 50, h - 2)
    lines = [area.row(cy, 0, area.width) for cy in range(area.height)]
    bases = [max(set(line), key=line.count) for line in lines]
    edge = next((cy for cy in range(2, 40) if not close(bases[cy], bases[cy - 1], 30)), None)
    check(edge is not None, "no column header found at the top of the object list")
    flags = [cy > edge and any(not close(p, base, 60) for p in line)
             for cy, (line, base) in enumerate(zip(lines, bases))]
    return [origin[1] + y + 1 + (a + b) // 2 for a, b in runs(flags, merge_gap=2) if b - a >= 4]


with Scenario("programmes") as sc:
    work = sc.workdir()
    db = sc.db(f"{work}/Orvenne.sqlite")
    db.create_table()
    for sheet in (M42, SATURNE, M31, FIRST_M42):
        db.insert(sheet)
    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(4)

    sc.x.focus(app.main)
    sc.x.key("ctrl+g")
    window = sc.x.wait_window(TITLE)
    time.sleep(0.5)                   # painted once the window manager has placed it
    gx, gy, _, _ = sc.x.geometry(window)
    sc.x.click(gx + OBSERVED_BUTTON[0], gy + OBSERVED_BUTTON[1])
    time.sleep(0.5)
    sc.screenshot("observed")
    rows = app.wait(lambda: (lambda r: r if len(r) == 2 else None)(list_rows(sc, (gx, gy))), 10,
                    "the object list to show two observed objects, M 31 and M 42")

    # M 42 is the second row, numbers ascending.
    x = gx + LIST[0] + 30
    sc.x.run(["xdotool", "mousemove", "--sync", str(x), str(rows[1]), "click", "--repeat", "2", "--delay", "80", "1"])
    time.sleep(1.0)
    sc.screenshot("loaded")

    sc.x.focus(app.main)
    app.click("FieldName")
    sc.x.key("ctrl+a", "ctrl+c")
    name = read_clipboard(sc.x.display)
    check(name == "NGC 1976", f"the form's « Nom » after the double click on M 42 is {name!r}, "
                              "expected 'NGC 1976', the first observation")
    app.click("FieldPlace")
    sc.x.key("ctrl+a", "ctrl+c")
    place = read_clipboard(sc.x.display)
    check(place == "Pic du Midi", f"the form's « Lieu » is {place!r}, expected 'Pic du Midi'")
