#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""On a fresh install every paper button does something. "Fiche" writes the
blank form Fiche.pdf into the working folder and hands it to the desktop's
opener (a stand-in xdg-open, the only program on PATH, that writes down what
it was asked to open); a second click opens the same file again untouched;
with no opener left, an "Information:" box names the file. "Aide" opens the
guide's window, whose links work from the keyboard; a second "Aide" brings it
back to the front instead of opening another; F1 opens it too."""
import os
import subprocess
import urllib.parse

from e2e import Scenario, check

HELP_TITLE = "Aide - Orvenne"

with Scenario("sheet_form_and_help") as sc:
    bin_dir = sc.workdir("bin")
    log = os.path.join(bin_dir, "xdg-open.log")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write(f'#!/bin/sh\necho "$1" >> "{log}"\n')
    os.chmod(opener, 0o755)
    work = sc.workdir()
    form = os.path.join(work, "Fiche.pdf")

    def opened():
        try:
            with open(log) as f:
                return [line.strip() for line in f if line.strip()]
        except OSError:
            return []

    def as_path(url):
        return urllib.parse.unquote(url[len("file://"):]) if url.startswith("file://") else url

    # Nothing else on the program's PATH, so that a real xdg-open of this
    # machine cannot step in once the stand-in is gone.
    app = sc.start_orvenne(work, env={"PATH": bin_dir})
    app.wait_main_window()
    check(not os.path.exists(form), "Fiche.pdf exists before the first click")

    app.press("Fiche")
    asked = app.wait(lambda: opened() or None, 10, "the stand-in xdg-open to be asked to open something")
    check([as_path(a) for a in asked] == [form], f"xdg-open was asked to open {asked}, expected {form}")
    with open(form, "rb") as f:
        check(f.read(5) == b"%PDF-", f"{form} is not a PDF")
    info = subprocess.run(["pdfinfo", form], capture_output=True, text=True, timeout=20).stdout
    check("Pages:           1" in info, f"the blank form is not one page:\n{info}")
    written = os.stat(form).st_mtime_ns

    app.press("Fiche")
    asked = app.wait(lambda: opened() if len(opened()) == 2 else None, 10, "a second opening")
    check(as_path(asked[1]) == form, f"the second click opened {asked[1]}")
    check(os.stat(form).st_mtime_ns == written, "the second click wrote Fiche.pdf again")

    os.remove(opener)
    app.press("Fiche")
    box = app.dialog("Information:")
    said = box.text()
    check(form in said and "PDF" in said, f"with no opener the box says {said!r}, which does not name {form}")
    box.ok()
    print(f"measured: opener asked {opened()}; the box said {said!r}")

    app.press("Aide")
    guide = sc.x.wait_window(HELP_TITLE, 10)
    app.wait(lambda: sc.x.active_window() == guide or None, 5, "the guide to have the focus")
    gx, gy, gw, gh = sc.x.geometry(guide)
    before = sc.x.grab().crop(gx, gy, gw, gh)
    check(len(before.colours()) > 2, "the guide's window shows no text")
    sc.x.key("Tab", "Return")  # the first link: « Suivant », the next page
    app.wait(lambda: sc.x.grab().crop(gx, gy, gw, gh).differs(before) > 0.05 or None, 5,
             "the first link of the guide to show another page")
    sc.screenshot("guide-after-link")

    sc.x.focus(app.main)
    app.press("Aide")
    app.wait(lambda: sc.x.active_window() == guide or None, 5, "a second Aide to bring the guide to the front")
    check(sc.x.find(HELP_TITLE) == [guide], f"a second Aide opened another window: {sc.x.find(HELP_TITLE)}")

    sc.x.focus(guide)
    sc.x.key("alt+F4")
    sc.x.wait_gone(guide, 10, "the guide to close from its window manager's close")
    sc.x.focus(app.main)
    sc.x.key("F1")
    again = sc.x.wait_window(HELP_TITLE, 10)
    check(sc.x.is_viewable(again), "F1 opened the guide's window but it is not shown")

    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
