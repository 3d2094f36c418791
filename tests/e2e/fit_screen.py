#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A laptop screen, 1366 x 768, smaller than the 1234 x 820 main window: the
whole window is shown smaller, title bar and status bar on the screen, and the
toolbar answers a real click at its smaller place; the About window it opens
fits as well and closes with its own Ok button, and so do the guide and the
question of "Quitter"."""
import time

from e2e import MAIN_SIZE, Scenario, check
from e2e.screen import close

SCREEN = (1366, 768)
ABOUT_TITLE = "A propos..."
ABOUT_SIZE = (474, 500)
ABOUT_OK = (405, 475, 60, 20)


def on_screen(x, wid, what):
    """Checks that the window with its frame lies inside the screen; returns
    its client geometry."""
    gx, gy, gw, gh = x.geometry(wid)
    left, right, top, bottom = x.frame_extents(wid)
    outer = (gx - left, gy - top, gx + gw + right, gy + gh + bottom)
    check(outer[0] >= 0 and outer[1] >= 0 and outer[2] <= SCREEN[0] and outer[3] <= SCREEN[1],
          f"{what} with its frame spans {outer[:2]}..{outer[2:]} (client {gw} x {gh} at "
          f"({gx}, {gy}), frame {left, right, top, bottom}), outside the {SCREEN[0]} x "
          f"{SCREEN[1]} screen")
    check(top > 0, f"{what} has no title bar (frame {left, right, top, bottom})")
    return gx, gy, gw, gh


with Scenario("fit_screen", screen=SCREEN) as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    gx, gy, gw, gh = on_screen(sc.x, app.main, "the main window")
    factor = gw / MAIN_SIZE[0]
    check(abs(gh / MAIN_SIZE[1] - factor) < 0.01,
          f"the main window is {gw} x {gh}: not {MAIN_SIZE[0]} x {MAIN_SIZE[1]} shrunk "
          "alike in both directions")
    print(f"main window client {gw} x {gh} at ({gx}, {gy}): factor {factor:.3f}")

    # The status bar: its clock, in the bottom rows of the client area, ticks.
    bar_h = round(22 * factor)
    clock = lambda: sc.x.grab().crop(gx + 2, gy + gh - bar_h, round(96 * factor), bar_h)
    def shows_text():
        shot = clock()
        base = shot.dominant()
        return any(not close(p, base, 60) for p in shot.colours()) and shot
    first = app.wait(shows_text, 3, f"clock text in the bottom {bar_h} rows of the main window")
    app.wait(lambda: clock().differs(first) > 0.005, 3, "the status bar clock to tick")

    # A real click on the toolbar at its smaller place.
    buttons = app.toolbar_buttons()
    app.press("A propos...")
    about = app.wait(lambda: sc.x.find(ABOUT_TITLE) and sc.x.find(ABOUT_TITLE)[0], 10,
                     f'the window "{ABOUT_TITLE}" after a click on the toolbar at {buttons["A propos..."]}')
    app.wait(lambda: sc.x.is_viewable(about), 5, "the About window to show")
    time.sleep(0.3)
    ax, ay, aw, ah = on_screen(sc.x, about, "the About window")
    check(aw <= round(ABOUT_SIZE[0] * factor) + 1,
          f"the About window is {aw} wide, not shrunk with the main window ({factor:.3f})")
    ok = ABOUT_OK
    sc.x.click(ax + round((ok[0] + ok[2] / 2) * aw / ABOUT_SIZE[0]),
               ay + round((ok[1] + ok[3] / 2) * ah / ABOUT_SIZE[1]))
    sc.x.wait_gone(about, 5, "the About window to close after a click on its Ok button")
    check(app.running(), "orvenne ended after the About window closed")

    app.press("Aide")
    guide = sc.x.wait_window("Aide - Orvenne", 10)
    app.wait(lambda: sc.x.is_viewable(guide), 5, "the guide to show")
    time.sleep(0.3)
    on_screen(sc.x, guide, "the guide's window")
    sc.x.focus(guide)
    sc.x.key("alt+F4")
    sc.x.wait_gone(guide, 10, "the guide to close")

    sc.x.focus(app.main)
    app.press("Quitter")
    box = app.dialog("Information:")
    time.sleep(0.3)
    on_screen(sc.x, box.wid, "the question of Quitter")
    box.no()
    check(app.running(), "orvenne ended although the question of Quitter was answered No")
