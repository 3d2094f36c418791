#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""« Lieux d'observation » from where a place is typed: a right click in the
form's « Lieu », then Up (the menu's last entry, « Lieux d'observation… ») and
Return open the window."""
from e2e import Scenario, check

PLACE = "Calern"

with Scenario("place_menu") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.wait_list_rows(0)

    app.type_into("FieldPlace", PLACE)
    sc.x.click(*app.centre("FieldPlace"), button=3)
    sc.screenshot("place-menu")
    sc.x.key("Up", "Return")
    sites = app.wait(lambda: (sc.x.find("Lieux d'observation") or [None])[0], 15,
                     "the window « Lieux d'observation » after the « Lieu » field's last menu entry")
    sc.screenshot("sites-window")
    check(sc.x.is_viewable(sites), "« Lieux d'observation » is listed but not shown")
