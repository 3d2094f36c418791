#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Started from the menu: the build is installed into a scratch prefix, and the
installed menu entry's Exec line is run as a desktop runs it, with a scratch
HOME as working directory and the prefix's bin on the PATH. The sheet saved
through the window lands in Documents/Orvenne (the folder user-dirs.dirs
names), or in ~/Orvenne when the session names no documents folder, never in
HOME itself; the status bar's wide field shows the path in use."""
import os
import shlex
import shutil
import subprocess

from e2e import M31, Scenario, check, wait_for
from e2e.screen import close


def options(parser):
    parser.add_argument("--cmake", required=True, help="the cmake that installs the build")
    parser.add_argument("--build-dir", required=True, help="the build folder to install")


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def exec_argv(exec_line):
    """The Exec line's arguments as a desktop launches them with no file:
    quoting undone, field codes dropped, %% kept as %."""
    argv = []
    for word in shlex.split(exec_line):
        if len(word) == 2 and word[0] == "%" and word[1] != "%":
            continue
        argv.append(word.replace("%%", "%"))
    return argv


def path_text_right_edge(app):
    """Rightmost client column of text in the status bar's wide field (the
    third: the clock and the date take the first two, 100 pixels each)."""
    left, top = 204, app.size[1] - 18
    field = app.grab_client(left, top, app.size[0] - left - 20, 14)
    base = field.dominant()
    columns = [x for x in range(field.width)
               if any(not close(field.pixel(x, y), base, 60) for y in range(field.height))]
    return left + columns[-1] if columns else None


with Scenario("menu_start", options=options) as sc:
    prefix = os.path.join(sc.dir, "prefix")
    done = subprocess.run([sc.args.cmake, "--install", sc.args.build_dir, "--prefix", prefix],
                          capture_output=True, text=True, timeout=60)
    check(done.returncode == 0, f"cmake --install ended with {done.returncode}: {done.stderr[-800:]}")
    entry = desktop_entry(os.path.join(prefix, "share/applications/org.orvenne.Orvenne.desktop"))
    check("Exec" in entry, f"the installed menu entry has no Exec line: {entry}")
    argv = exec_argv(entry["Exec"])
    menu_path = os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
    program = shutil.which(argv[0], path=menu_path)
    check(program == os.path.join(prefix, "bin", "orvenne"),
          f"the Exec line's {argv[0]!r} is found at {program!r} on the menu's PATH")
    check(shutil.which(entry.get("TryExec", argv[0]), path=menu_path) is not None,
          f"TryExec={entry.get('TryExec')} is not found: the desktop would hide the entry")

    edges = {}
    for case in ("documents", "fallback"):
        home = sc.workdir(f"home-{case[0]}")  # names of one length: the paths differ by "Documents/" only
        if case == "documents":
            os.makedirs(os.path.join(home, ".config"))
            os.makedirs(os.path.join(home, "Documents"))
            with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
                f.write('# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n')
            folder = os.path.join(home, "Documents", "Orvenne")
        else:
            folder = os.path.join(home, "Orvenne")
        # As a desktop session would have it: no XDG_DOCUMENTS_DIR, no
        # XDG_CONFIG_HOME (an empty value counts as unset), HOME the user's.
        app = sc.start_orvenne(workdir=home, executable=program, args=argv[1:],
                               env={"HOME": home, "PATH": menu_path, "XDG_CONFIG_HOME": "",
                                    "XDG_DOCUMENTS_DIR": ""})
        app.wait_main_window()
        database = os.path.join(folder, "Orvenne.sqlite")
        wait_for(lambda: os.path.isfile(database), 10, f"the database {database} ({case})")
        check(not os.path.exists(os.path.join(home, "Orvenne.sqlite")),
              f"{case}: the program made Orvenne.sqlite in HOME, its working directory")
        edges[case] = wait_for(lambda: path_text_right_edge(app), 10,
                               f"the status bar's wide field to show the path ({case})")
        sc.screenshot(f"started-{case}")

        if case == "documents":
            app.fill_form(M31)
            app.press("Enregistrer")
            app.dialog("Information:").yes()
            db = sc.db(database)
            wait_for(lambda: db.count() == 1, 10, f"the sheet to reach {database}")
            check(db.sheet(db.ids()[0])["orvenne_nom"] == M31["orvenne_nom"],
                  "the sheet in Documents/Orvenne is not the one typed")
        app.click_close_box()
        status = app.wait_exit("a click on the close box")
        check(status == 0, f"{case}: orvenne ended with status {status}")
        left = sorted(os.listdir(home))
        expected = [".config", "Documents"] if case == "documents" else ["Orvenne"]
        check(left == expected, f"{case}: HOME holds {left}, expected {expected}")
        check(sorted(os.listdir(folder)) == ["Orvenne.sqlite"],
              f"{case}: {folder} holds {sorted(os.listdir(folder))}")

    # The same folder name, 10 characters ("Documents/") apart: the longer
    # path's text ends further right in the same font.
    check(edges["documents"] - edges["fallback"] >= 30,
          f"the status bar's path ends at column {edges['documents']} in Documents/Orvenne "
          f"and {edges['fallback']} in ~/Orvenne: it does not show the path in use")
