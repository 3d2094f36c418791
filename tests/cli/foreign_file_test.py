#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every windowless command on another program's SQLite file named
Orvenne.sqlite ends with status 1 and a sentence naming what the file holds,
and leaves the folder byte for byte as it was: no table, journal or copy."""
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
INTRO = "orvenne : Orvenne.sqlite n'est pas un fichier de fiches d'Orvenne : "
FILES = {
    "other tables": (["CREATE TABLE a (x)", "CREATE TABLE b (y)", "INSERT INTO a VALUES (1)"],
                     "il contient les tables a, b mais pas la table orvenne."),
    # The first command that writes would fire it: an import of one sheet
    # would leave one sheet of three.
    "a planted trigger": ([TABLE, "INSERT INTO orvenne (orvenne_nom) VALUES ('M 31')",
                           "INSERT INTO orvenne (orvenne_nom) VALUES ('M 42')",
                           "INSERT INTO orvenne (orvenne_nom) VALUES ('M 45')",
                           "CREATE TRIGGER orvenne_recherche_x AFTER INSERT ON orvenne "
                           "BEGIN DELETE FROM orvenne WHERE id_orvenne <> NEW.id_orvenne; END"],
                          "il contient le déclencheur orvenne_recherche_x, qu'Orvenne n'a pas créé "
                          "et qui pourrait agir sur les fiches."),
    "a view named orvenne": (["CREATE TABLE fiches (nom TEXT)", "CREATE VIEW orvenne AS SELECT nom FROM fiches"],
                             "il contient la vue orvenne, qu'Orvenne n'a pas créée et qui pourrait agir sur les fiches."),
    "orvenne of another shape": (["CREATE TABLE orvenne (id INTEGER PRIMARY KEY, nom TEXT)"],
                                 "sa table orvenne a les colonnes id, nom, qui ne sont pas celles d'une table de fiches."),
}
LOG = ('<?xml version="1.0" encoding="UTF-8"?>\n'
       '<oal:observations xmlns:oal="http://groups.google.com/group/openastronomylog" version="2.1">'
       '<observers/><sites/><sessions/><targets/><scopes/><eyepieces/><lenses/><filters/><imagers/>'
       '</oal:observations>\n')
COMMANDS = [["--backup", "."], ["--export-csv", "fiches.csv"], ["--export-oal", "journal.xml"],
            ["--import-oal", "entree.xml"], ["--pdf", "1", "fiche.pdf"]]


def content(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        found[name] = open(path, "rb").read() if os.path.isfile(path) else "<dossier>"
    return found


def main():
    orvenne = sys.argv[1]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    for kind, (statements, said) in FILES.items():
        with tempfile.TemporaryDirectory(prefix="orvenne-foreign-") as folder:
            db = sqlite3.connect(os.path.join(folder, "Orvenne.sqlite"))
            for statement in statements:
                db.execute(statement)
            db.commit()
            db.close()
            with open(os.path.join(folder, "entree.xml"), "w", encoding="utf-8") as log:
                log.write(LOG)
            before = content(folder)
            for command in COMMANDS:
                done = subprocess.run([orvenne, *command], cwd=folder, env=env, capture_output=True, timeout=60)
                err = done.stderr.decode()
                if done.returncode != 1 or err != INTRO + said + "\n":
                    failures.append(f"{kind}, {command[0]}: status {done.returncode}, stderr {err!r}")
                after = content(folder)
                if after != before:
                    changed = sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n))
                    failures.append(f"{kind}, {command[0]}: changed {changed}")
                    before = after
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
