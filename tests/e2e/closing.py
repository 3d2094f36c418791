#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The close box ends the program at once with status 0; "Quitter" asks
first: No keeps it running, Yes ends it with status 0."""
from e2e import Scenario, check

with Scenario("closing") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"after the close box orvenne ended with status {status}")

    app = sc.start_orvenne()
    app.wait_main_window()
    app.press("Quitter")
    box = app.dialog("Information:")
    said = box.text()
    check("Attention, vous allez quitter le logiciel Orvenne." in said,
          f"the quit question says {said!r}")
    box.no()
    app.no_dialog("Information:", 1.0)
    check(app.running(), "orvenne ended although the quit question was answered No")
    app.press("Quitter")
    app.dialog("Information:").yes()
    status = app.wait_exit('"Quitter" answered Yes', 10)
    check(status == 0, f"after Quitter and Yes orvenne ended with status {status}")
