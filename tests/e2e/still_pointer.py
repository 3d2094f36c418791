#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A toolbar button clicked again after a box was answered from the keyboard,
the pointer never moving: every click must bring the button's question.
("Nouveau" then Escape; "Enregistrer" on an empty form, Return for Yes and
Return on the OK box that names the empty field.)"""
import time

from e2e import Scenario, check

with Scenario("still_pointer") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    buttons = app.toolbar_buttons()

    def still_click():
        # No motion at all: the button under the pointer must answer as it is.
        sc.x.run(["xdotool", "click", "1"])

    def rest_on(caption):
        x, y = buttons[caption]
        sc.x.move(x, y)
        time.sleep(0.3)
        return x, y

    def where():
        out = sc.x.run(["xdotool", "getmouselocation"])
        return tuple(int(part.split(":")[1]) for part in out.split()[:2])

    spot = rest_on("Nouveau")
    still_click()
    app.dialog("Information:").no()
    for attempt in (1, 2):
        check(where() == spot, f"the pointer moved to {where()} from {spot}")
        still_click()
        # Reading the box's text would take the pointer there: the title will do.
        app.dialog("Information:", timeout=3).no()

    spot = rest_on("Enregistrer")
    for attempt in (1, 2):
        check(where() == spot, f"the pointer moved to {where()} from {spot}")
        still_click()
        app.dialog("Information:", timeout=3).yes()
        app.dialog("Information:").ok()   # the empty-field message
    check(app.database.count() == 0, "an empty sheet was written")
