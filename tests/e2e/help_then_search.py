#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guide's window and the search field are two controls: once F1 has
opened the guide and its window is closed, Ctrl+F still reaches the search
field and what is typed there filters the list (the guide's view once had the
search field's number, and closing the guide took the field away with it)."""
import os

from e2e import M31, M42, SATURNE, Scenario, check

HELP_TITLE = "Aide - Orvenne"

with Scenario("help_then_search") as sc:
    work = sc.workdir()
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    for sheet in (M42, M31, SATURNE):
        db.insert(sheet)

    app = sc.start_orvenne(work)
    app.wait_main_window()
    app.wait_list_rows(3)

    sc.x.key("F1")
    guide = sc.x.wait_window(HELP_TITLE, 10)
    app.wait(lambda: sc.x.active_window() == guide or None, 5, "the guide to have the focus")
    sc.x.key("alt+F4")
    sc.x.wait_gone(guide, 10, "the guide to close")

    sc.x.focus(app.main)
    app.click("FieldName")
    app.x.key("ctrl+f")
    app.x.type("saturne")
    app.wait_list_rows(1)
    sc.screenshot("searched-after-guide")
    check(db.sheet(1)["orvenne_nom"] == "M42", "the search wrote into a sheet")

    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
