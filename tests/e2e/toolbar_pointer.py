#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The toolbar under the pointer: a hovered button is highlighted; a press
released on another button, outside the toolbar or on a caption posts
nothing; a press and release on the same button does ("Quitter" then asks)."""
from e2e import Scenario, check

with Scenario("toolbar_pointer") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    buttons = app.toolbar_buttons()
    qx, qy = buttons["Quitter"]
    cell = lambda: sc.x.grab().crop(qx - 19, qy - 14, 38, 32)
    idle = cell()
    sc.x.move(qx, qy)
    app.wait(lambda: cell().differs(idle) > 0.1, 3, "the hovered button to be highlighted")

    sc.x.drag((qx, qy), buttons["Aide"])
    app.no_dialog("Information:", 1.0)
    sc.x.drag((qx, qy), app.at(600, 300))
    app.no_dialog("Information:", 1.0)
    caption_y = app.at(0, 50)[1]   # the caption band, below the 40-pixel cell
    sc.x.click(qx, caption_y)
    app.no_dialog("Information:", 1.0)

    app.press("Quitter")
    box = app.dialog("Information:")
    check("Attention, vous allez quitter le logiciel Orvenne." in box.text(),
          "a click on Quitter did not bring its question")
    box.no()
