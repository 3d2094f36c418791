#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window's own windows under openbox: « Lieux d'observation »
(Ctrl+L) and « Ciel de l'observation » (Ctrl+E) open above the main window,
clear of its toolbar (the sky window of the sheets' list too: the sites
window is too tall to fit between them on this screen), stay above it when
the main window is clicked (as transient windows of it), and Escape closes
each."""
import re

from e2e import LAYOUT, Scenario, check

with Scenario("owned_windows", deadline=120) as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.wait_list_rows(0)
    x, y, w, h = LAYOUT["ListSheets"]
    list_left, list_top = app.at(x, y)
    list_right, list_bottom = app.at(x + w, y + h)
    toolbar_bottom = app.at(0, LAYOUT["FrameObject"][1])[1]

    def stacking():
        out = sc.x.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        m = re.search(r"window id # (.*)$", out, re.M)
        return [int(word.strip(), 16) for word in m.group(1).split(",") if word.strip()] if m else []

    for key, title, clear_of_list in (("ctrl+l", "Lieux d'observation", False),
                                      ("ctrl+e", "Ciel de l'observation", True)):
        # From the sheets' list: in a text field Ctrl+E moves to the line's end.
        sc.x.click(*app.centre("ListSheets"))
        app.wait(lambda: sc.x.active_window() == app.main or None, 10, "the main window to become active")
        sc.x.key(key)
        wid = sc.x.wait_window(title)
        app.wait(lambda: sc.x.is_viewable(wid) or None, 10, f"« {title} » to show")
        transient = sc.x.run(["xprop", "-id", str(wid), "WM_TRANSIENT_FOR"], check=False)
        check(f"0x{app.main:x}" in transient, f"« {title} » is not transient for the main window: {transient.strip()}")
        wx, wy, ww, wh = sc.x.geometry(wid)
        left, right, top, bottom = sc.x.frame_extents(wid)
        print(f"measured: « {title} » at {wx},{wy} {ww}x{wh}, the list from {list_left},{list_top} "
              f"to {list_right},{list_bottom}")
        covers = wx - left < list_right and wx + ww + right > list_left and \
            wy - top < list_bottom and wy + wh + bottom > list_top
        check(not (clear_of_list and covers), f"« {title} » ({wx},{wy} {ww}x{wh}) covers the sheets' list")
        check(wy - top >= toolbar_bottom, f"« {title} » ({wx},{wy} {ww}x{wh}) covers the toolbar (down to {toolbar_bottom})")
        sc.screenshot(f"{title}-opened")

        # A click in the main window's form: the main window is active, the
        # other one stays above it.
        sc.x.click(*app.centre("FieldName"))
        app.wait(lambda: sc.x.active_window() == app.main or None, 10, "the main window to become active")
        order = stacking()
        check(wid in order and app.main in order and order.index(wid) > order.index(app.main),
              f"« {title} » dropped behind the main window: stacking {[hex(v) for v in order]}")
        check(sc.x.is_viewable(wid), f"« {title} » is no longer shown")

        # Escape, in that window, closes it.
        sc.x.click(wx + ww // 2, wy + 4)
        app.wait(lambda: sc.x.active_window() == wid or None, 10, f"« {title} » to become active")
        sc.x.key("Escape")
        sc.x.wait_gone(wid, 10, f"« {title} » to close on Escape")
