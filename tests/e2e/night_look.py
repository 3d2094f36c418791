#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Night vision as the eye gets it: with the real red filter on (a real click
on the switch), a screenshot with green and blue zeroed still shows every
field's text 4.5:1 apart from its background; a right click on the switch sets
the filter's brightness, which the running filter applies to the ramps at
once; switched off, the form has its day colours back."""
import os

from e2e import Scenario, check, pid_alive
from e2e.orvenne import FORM_FIELDS
from e2e.ramps import is_red, read_ramps, sketch


def options(parser):
    parser.add_argument("--probe", required=True, help="the ramp probe (XRRGetCrtcGamma)")


def red_luminance(r):
    v = r / 255
    return 0.2126 * (v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4)


def contrast(a, b):
    la, lb = red_luminance(a), red_luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def red_look(image):
    """A field's picture seen through the filter: its background's red (the
    most common) and how many pixels stand 4.5:1 apart from it."""
    counts = {}
    for i in range(0, len(image.rgb), 3):
        counts[image.rgb[i]] = counts.get(image.rgb[i], 0) + 1
    back = max(counts, key=counts.get)
    ink = sum(n for r, n in counts.items() if contrast(r, back) >= 4.5)
    return back, ink


def top_red(crtcs):
    return [max(c["R"]) for c in crtcs]


def at_percent(percent):
    return (65535 * percent + 50) // 100


with Scenario("night_look", options=options) as sc:
    carmelle = os.path.join(os.path.dirname(sc.orvenne), "Carmelle")
    check(os.access(carmelle, os.X_OK), f"no Carmelle built beside orvenne: {carmelle}")
    probe = os.path.abspath(sc.args.probe)
    settings = os.path.join(sc.x.env["XDG_CONFIG_HOME"], "orvenne", "carmelle.conf")

    app = sc.start_orvenne()
    app.wait_main_window()
    for control, _ in FORM_FIELDS:
        app.type_into(control, "21:30" if control == "FieldTime" else "M42")
    day_name = app.grab_control("FieldName", inset=3).dominant()

    app.click("SwitchNightVision")
    red = app.wait(lambda: (lambda r: r if is_red(r) else None)(read_ramps(sc.x, probe)), 10,
                   "the switch to turn the screen red")
    print("measured: ramps while on: " + sketch(red))
    check(top_red(red) == [at_percent(60)] * len(red),
          f"the filter does not start at 60 %: top red {top_red(red)}, want {at_percent(60)}")

    app.wait(lambda: red_look(app.grab_control("FieldName", 3))[0] <= 60, 10,
             "the form to take its night colours")
    sc.screenshot("night")
    shot = sc.x.grab()
    for control in [c for c, _ in FORM_FIELDS] + ["FieldDate"]:
        back, ink = red_look(app.grab_control(control, inset=3, screen=shot))
        print(f"measured: {control}: background red {back}, {ink} text pixels 4.5:1 apart")
        check(ink >= 10, f"{control}: no text 4.5:1 apart from its background (red {back}) in red alone")
        check(back <= 60, f"{control}: its background is not dark at night (red {back})")

    pid = int(open(os.path.join(sc.x.env["XDG_RUNTIME_DIR"], "carmelle",
                                sc.x.display.lstrip(":").split(".")[0] + ".verrou")).read().strip())
    sc.procs.adopt("Carmelle", pid)

    x, y = app.centre("SwitchNightVision")
    sc.x.click(x, y, button=3)
    box = app.dialog("Luminosité du filtre rouge")
    sc.x.focus(box.wid)
    sc.x.key("ctrl+a")
    sc.x.type("30")
    sc.x.key("Return")
    sc.x.wait_gone(box.wid, 10, "the brightness dialog to close after Return")
    dimmer = app.wait(lambda: (lambda r: r if top_red(r) == [at_percent(30)] * len(r) else None)(
        read_ramps(sc.x, probe)), 10, "the running filter to take 30 %")
    print("measured: ramps at 30 %: " + sketch(dimmer))
    with open(settings) as f:
        kept = f.read()
    check("luminosite=30" in kept.split(), f"the settings file says {kept!r}, not luminosite=30")
    check(pid_alive(pid), "the filter ended when its brightness changed")

    app.click("SwitchNightVision")
    app.wait(lambda: not pid_alive(pid), 10, f"the second click to end Carmelle (pid {pid})")
    back = app.wait(lambda: (lambda c: c if c == day_name else None)(
        app.grab_control("FieldName", inset=3).dominant()), 10, "the name field to get its day colour back")
    print(f"measured: name field by day {day_name}, after the night {back}")

    app.click_close_box()
    app.dialog("Information:").yes()  # the typed sheet is let go
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
