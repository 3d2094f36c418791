#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The night-vision switch: one click starts the red-filter companion found
beside the executable, the next ends it; a companion left on survives the
program."""
import os
import shutil

from e2e import (Scenario, check, companion_log, companion_pid, install_companion,
                 pid_alive, switch_look)

with Scenario("night_vision") as sc:
    bin_dir = sc.workdir("bin")
    exe = shutil.copy2(sc.orvenne, os.path.join(bin_dir, "orvenne"))
    install_companion(bin_dir, "Carmelle")
    app = sc.start_orvenne(sc.workdir(), executable=exe)
    app.wait_main_window()
    look = switch_look(app.grab_control("SwitchNightVision"))
    check(look == "off", f"the switch does not start off: it is {look}")

    app.click("SwitchNightVision")
    pid = app.wait(lambda: companion_pid(bin_dir, "Carmelle"), 10,
                   "the switch to start the Carmelle placed beside the executable")
    sc.procs.adopt("Carmelle", pid)
    check(pid_alive(pid), f"Carmelle (pid {pid}) ended on its own; its log: "
          f"{companion_log(bin_dir, 'Carmelle')!r}")
    look = switch_look(app.grab_control("SwitchNightVision"))
    check(look == "on", f"the switch does not look on after the first click: it is {look}")

    app.click("SwitchNightVision")
    app.wait(lambda: not pid_alive(pid), 10, f"the second click to end Carmelle (pid {pid})")
    print("measured: Carmelle's log: " + companion_log(bin_dir, "Carmelle").replace("\n", " | "))
    look = switch_look(app.grab_control("SwitchNightVision"))
    check(look == "off", f"the switch does not look off after the second click: it is {look}")

    os.remove(os.path.join(bin_dir, "Carmelle.pid"))
    app.click("SwitchNightVision")
    again = app.wait(lambda: companion_pid(bin_dir, "Carmelle"), 10,
                     "a third click to start Carmelle again")
    sc.procs.adopt("Carmelle (second run)", again)
    app.click_close_box()
    status = app.wait_exit("a click on the close box", 10)
    check(status == 0, f"orvenne ended with status {status}")
    check(pid_alive(again), "ending the program also ended the red-filter companion")
