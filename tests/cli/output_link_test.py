#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""orvenne --pdf, --export-csv and --export-oal whose output is a symbolic
link: the link is replaced by the new file, and the file it pointed to keeps
every byte. A photo written beside the OAL document does the same."""
import os
import sqlite3
import subprocess
import sys
import tempfile

TABLE = ("CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, "
         "orvenne_nom TEXT, orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, "
         "orvene_heure TEXT, orvenne_lieu TEXT, orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, "
         "orvenne_instruments TEXT, orvenne_equipements TEXT, orvenne_detailsobserv TEXT, "
         "orvenne_photo BLOB, orvenne_photo_size INTEGER)")
PHOTO = b"\xff\xd8\xff\xe0" + b"\x10" * 2000
KEPT = b"le fichier vise par le lien, a garder tel quel\n"
CASES = [
    ("--pdf", ["--pdf", "1", "fiche.pdf"], "fiche.pdf", b"%PDF"),
    ("--export-csv", ["--export-csv", "fiches.csv"], "fiches.csv", None),
    ("--export-oal", ["--export-oal", "journal.xml"], "journal.xml", b"<?xml"),
    ("--export-oal, the photo", ["--export-oal", "journal.xml"], "journal-1.jpg", PHOTO[:4]),
]


def main():
    orvenne = sys.argv[1]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    for label, arguments, out, start in CASES:
        with tempfile.TemporaryDirectory(prefix="orvenne-link-") as folder:
            db = sqlite3.connect(os.path.join(folder, "Orvenne.sqlite"))
            db.execute(TABLE)
            db.execute("INSERT INTO orvenne VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       ["M31", "", "galaxie", "01/02/2026", "22:00:00", "Ici", "", "", "", "", "", PHOTO, len(PHOTO)])
            db.commit()
            db.close()
            os.mkdir(os.path.join(folder, "ailleurs"))
            target = os.path.join(folder, "ailleurs", "cible")
            with open(target, "wb") as kept:
                kept.write(KEPT)
            link = os.path.join(folder, out)
            os.symlink(target, link)
            done = subprocess.run([orvenne, *arguments], cwd=folder, env=env, capture_output=True, timeout=120)
            if done.returncode != 0:
                failures.append(f"{label}: status {done.returncode}, stderr {done.stderr.decode()!r}")
                continue
            if open(target, "rb").read() != KEPT:
                failures.append(f"{label}: wrote through the link into the file it pointed to")
            if os.path.islink(link):
                failures.append(f"{label}: {out} is still a link")
            elif start is not None and not open(link, "rb").read().startswith(start):
                failures.append(f"{label}: {out} starts with {open(link, 'rb').read()[:8]!r}")
            elif start is None and b"M31" not in open(link, "rb").read():
                failures.append(f"{label}: {out} does not hold the sheet")
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
