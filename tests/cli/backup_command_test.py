#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""orvenne --backup run as its own program without a display: a missing folder
is made with its parents, the copy is named for the local time, passes integrity_check, holds every sheet and photo of the
file, which is left byte for byte as it was; refusals end with status 1."""
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

TABLE = ("CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, "
         "orvenne_nom TEXT, orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, "
         "orvene_heure TEXT, orvenne_lieu TEXT, orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, "
         "orvenne_instruments TEXT, orvenne_equipements TEXT, orvenne_detailsobserv TEXT, "
         "orvenne_photo BLOB, orvenne_photo_size INTEGER)")
NAME = re.compile(r"^Orvenne-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)(\d\d)\.sqlite$")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(orvenne, folder, *arguments):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run([orvenne, *arguments], cwd=folder, env=env, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def rows(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("SELECT * FROM orvenne ORDER BY id_orvenne").fetchall(), \
            db.execute("PRAGMA integrity_check").fetchall()
    finally:
        db.close()


def main():
    orvenne = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="orvenne-backup-") as folder:
        status, out, err = run(orvenne, folder, "--backup", ".")
        if status != 1 or not err.startswith("orvenne : aucun fichier ") or os.listdir(folder):
            fail(f"without a sheet file: status {status}, stderr {err!r}, folder {os.listdir(folder)}")

        sheets = os.path.join(folder, "Orvenne.sqlite")
        db = sqlite3.connect(sheets)
        db.execute(TABLE)
        for n in range(1, 41):
            photo = bytes([n % 256]) * (3000 * n) if n % 2 else "0"
            size = 3000 * n if n % 2 else 0
            db.execute("INSERT INTO orvenne VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       [f"M{n}", "autre", "galaxie", "01/02/2026", "22:00:00", "Lieu, ici",
                        "a\r\nb", "c", "d", "e", f"détails {n} 🔭", photo, size])
        db.commit()
        db.close()
        original = open(sheets, "rb").read()

        # A missing folder is made, with its parents; one that cannot be made
        # (under a file) is refused with the reason.
        status, out, err = run(orvenne, folder, "--backup", "nouveau/soir")
        made = os.path.join(folder, "nouveau", "soir")
        if status != 0 or err or not os.path.isdir(made) or len(os.listdir(made)) != 1:
            fail(f"missing folder: status {status}, stderr {err!r}, made {os.path.isdir(made)}")
        shutil.rmtree(os.path.join(folder, "nouveau"))
        status, out, err = run(orvenne, folder, "--backup", "Orvenne.sqlite/copies")
        if status != 1 or not err.startswith("orvenne : le dossier de Orvenne.sqlite/copies/Orvenne-"):
            fail(f"folder under a file: status {status}, stderr {err!r}")

        os.mkdir(os.path.join(folder, "copies"))
        before = time.time()
        status, out, err = run(orvenne, folder, "--backup", "copies")
        after = time.time()
        names = os.listdir(os.path.join(folder, "copies"))
        if status != 0 or err or len(names) != 1:
            fail(f"backup: status {status}, stderr {err!r}, copies {names}")
        match = NAME.match(names[0])
        if not match:
            fail(f"the copy is named {names[0]!r}")
        stamp = time.mktime(tuple(int(g) for g in match.groups()) + (0, 0, -1))
        if not int(before) - 1 <= stamp <= after + 1:
            fail(f"{names[0]} is not the local time of the run ({time.ctime(before)})")
        if out != f"Copie vérifiée des fiches écrite dans copies/{names[0]}.\n":
            fail(f"backup said {out!r}")
        copied, check = rows(os.path.join(folder, "copies", names[0]))
        expected, _ = rows(sheets)
        if check != [("ok",)]:
            fail(f"integrity_check of the copy: {check}")
        if copied != expected or len(copied) != 40:
            fail(f"the copy holds {len(copied)} sheets, not the file's {len(expected)} as they are")
        if open(sheets, "rb").read() != original:
            fail("taking a backup changed the sheet file")
        if sorted(os.listdir(folder)) != ["Orvenne.sqlite", "copies"]:
            fail(f"files left beside the sheets: {sorted(os.listdir(folder))}")
    print("ok: a checked copy of 40 sheets")


if __name__ == "__main__":
    main()
