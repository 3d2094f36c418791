#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""orvenne --export-csv run as its own program without a display, its file read
back with Python's csv module: every tricky text must come back exactly once the
documented apostrophe (put before a text a spreadsheet would run as a formula,
= + - @ followed by more or a tab or CR first, or one that starts with an
apostrophe) is taken off."""
import csv
import io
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
TITLES = ["Numéro", "Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
          "Conditions atmosphériques", "Instruments", "Équipements", "Détails de l'observation",
          "Taille de la photo (octets)"]

# (case, field index 0..10, text); the other fields get plain texts.
TRICKY = [
    ("quotes", 0, 'La "Grande" Nébuleuse d\'Orion'),
    ("commas", 1, "M42, NGC 1976, LBN 974"),
    ("semicolons", 2, "amas; brillant; 12,5"),
    ("CR LF lines", 6, "ligne 1\r\nligne 2\r\n\r\nfin"),
    ("lone CR", 7, "avant\rapr\u00e8s"),
    ("lone LF", 9, "a\nb"),
    ("emoji", 10, "🔭🌕✨ superbe"),
    ("non-Latin", 1, "天の川 Млечный Путь"),
    ("equals", 10, "=1+1"),
    ("plus", 8, "+2 grossissements"),
    ("minus", 7, "-5 °C, humidité 80 %"),
    ("at", 9, "@oculaire 10 mm"),
    ("formula with quotes and commas", 10, '=HYPERLINK("http://x","clic")'),
    ("apostrophe first", 0, "'t Hooft"),
    ("two apostrophes first", 0, "''=x"),
    ("tab first", 5, "\tindenté"),
    ("CR first", 6, "\rsuite"),
    ("only a quote", 2, '"'),
    ("empty", 5, ""),
    ("a dash alone", 4, "-"),
    ("long multi-line", 10, ("x" * 5000 + "\r\n") * 4),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def unguard(field):
    return field[1:] if field.startswith("'") else field


def make_sheets(path):
    db = sqlite3.connect(path)
    db.execute(TABLE)
    expected = []
    for number, (name, index, text) in enumerate(TRICKY):
        texts = [f"{name} {i}" for i in range(11)]
        texts[index] = text
        photo, size = ("0", 0) if number % 3 else (bytes(range(256)) * (number + 1), 256 * (number + 1))
        cur = db.execute("INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, "
                         "orvene_heure, orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, "
                         "orvenne_instruments, orvenne_equipements, orvenne_detailsobserv, orvenne_photo, "
                         "orvenne_photo_size) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", texts + [photo, size])
        expected.append((name, [str(cur.lastrowid)] + texts + [str(size)]))
    db.commit()
    db.close()
    return expected


def run(orvenne, folder, *arguments):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([orvenne, *arguments], cwd=folder, env=env, capture_output=True, timeout=60)


def main():
    orvenne = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="orvenne-csv-") as folder:
        # No sheet file: nothing is made, status 1 with a French reason.
        done = run(orvenne, folder, "--export-csv", "fiches.csv")
        err = done.stderr.decode()
        if done.returncode != 1 or not err.startswith("orvenne : aucun fichier ") or os.listdir(folder):
            fail(f"without a sheet file: status {done.returncode}, stderr {err!r}, folder {os.listdir(folder)}")

        expected = make_sheets(os.path.join(folder, "Orvenne.sqlite"))
        done = run(orvenne, folder, "--export-csv", "fiches.csv")
        if done.returncode != 0 or done.stderr:
            fail(f"export: status {done.returncode}, stderr {done.stderr.decode()!r}")
        if done.stdout.decode() != f"{len(expected)} fiches exportées dans fiches.csv.\n":
            fail(f"export said {done.stdout.decode()!r}")
        raw = open(os.path.join(folder, "fiches.csv"), "rb").read()
        if not raw.startswith(b"\xef\xbb\xbf"):
            fail(f"no UTF-8 BOM: the file starts with {raw[:8]!r}")

        rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline=""), strict=True))
        if rows[0] != TITLES:
            fail(f"header row {rows[0]}")
        if len(rows) != len(expected) + 1:
            fail(f"{len(rows) - 1} rows read back for {len(expected)} sheets")
        for (name, want), got in zip(expected, rows[1:]):
            back = [unguard(field) for field in got]
            if back != want:
                diff = [(TITLES[i], w, b) for i, (w, b) in enumerate(zip(want, back)) if w != b]
                fail(f"case {name!r}: read back differs (title, stored, read): {diff!r}"[:600])
            guarded = [f for f in got if f.startswith("'")]
            risky = [f for f in want if (f[:1] in ("=", "+", "-", "@") and len(f) > 1) or f[:1] in ("\t", "\r", "'")]
            if len(guarded) != len(risky):
                fail(f"case {name!r}: guarded fields {guarded!r} for risky texts {risky!r}")

        # Byte for byte what RFC 4180 asks: CR LF after every record, quotes only where needed.
        strict = io.StringIO(newline="")
        writer = csv.writer(strict, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
        writer.writerows(rows)
        if raw.decode("utf-8-sig") != strict.getvalue():
            fail("the file is not in the minimal RFC 4180 form Python writes for the same rows")

        # Nothing but the sheets and the export is left in the folder; a second export replaces the file.
        done = run(orvenne, folder, "--export-csv", "fiches.csv")
        if done.returncode != 0 or sorted(os.listdir(folder)) != ["Orvenne.sqlite", "fiches.csv"]:
            fail(f"second export: status {done.returncode}, folder {sorted(os.listdir(folder))}")

        # An output that cannot be written: status 1, the reason in French, the old file untouched.
        done = run(orvenne, folder, "--export-csv", "absent/fiches.csv")
        err = done.stderr.decode()
        if done.returncode != 1 or not err.startswith("orvenne : les fiches de ") or "absent/fiches.csv" not in err:
            fail(f"unwritable output: status {done.returncode}, stderr {err!r}")
        if open(os.path.join(folder, "fiches.csv"), "rb").read() != raw:
            fail("a failed export touched the earlier file")

        # --point-virgule, before or after: ';' between the fields, read back
        # the same by a reader told so; alone it is refused.
        for arguments in (["--export-csv", "pv.csv", "--point-virgule"], ["--point-virgule", "--export-csv", "pv.csv"]):
            done = run(orvenne, folder, *arguments)
            if done.returncode != 0 or done.stderr:
                fail(f"{arguments}: status {done.returncode}, stderr {done.stderr.decode()!r}")
            text = open(os.path.join(folder, "pv.csv"), "rb").read().decode("utf-8-sig")
            if not text.startswith("Numéro;Nom;Autre nom;"):
                fail(f"{arguments}: the header reads {text[:40]!r}")
            parted = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", strict=True))
            if parted != rows:
                fail(f"{arguments}: read back with ';' the rows differ from the ',' export")
        done = run(orvenne, folder, "--point-virgule")
        if done.returncode != 64 or "--point-virgule" not in done.stderr.decode():
            fail(f"--point-virgule alone: status {done.returncode}, stderr {done.stderr.decode()!r}")
    print(f"ok: {len(TRICKY)} tricky sheets read back exactly")


if __name__ == "__main__":
    main()
