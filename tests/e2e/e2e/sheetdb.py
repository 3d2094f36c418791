# SPDX-License-Identifier: GPL-3.0-or-later
"""The sheet database as the sqlite3 command-line shell sees it."""
import json
import os
import subprocess

from .waiting import Failure

TEXT_COLUMNS = ["orvenne_nom", "orvenne_autrenom", "orvenne_type", "orvenne_date",
                "orvene_heure", "orvenne_lieu", "orvenne_infoscomp",
                "orvenne_atmospherique", "orvenne_instruments", "orvenne_equipements",
                "orvenne_detailsobserv"]

TABLE_DEFINITION = (
    "CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, "
    "orvenne_nom TEXT, orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, "
    "orvene_heure TEXT, orvenne_lieu TEXT, orvenne_infoscomp TEXT, "
    "orvenne_atmospherique TEXT, orvenne_instruments TEXT, orvenne_equipements TEXT, "
    "orvenne_detailsobserv TEXT, orvenne_photo BLOB, orvenne_photo_size INTEGER)")


def sql_text(value):
    """A text literal; line breaks are spelled with char() so the shell keeps them."""
    parts = value.split("\r\n")
    quoted = ["'" + p.replace("'", "''") + "'" for p in parts]
    return " || char(13,10) || ".join(quoted)


class SheetDb:
    def __init__(self, shell, path):
        self.shell, self.path = shell, path

    def exists(self):
        return os.path.isfile(self.path)

    def query(self, sql):
        """Rows as dicts (read-only; waits for the program's locks)."""
        p = subprocess.run([self.shell, "-readonly", "-json", "-cmd", ".timeout 5000",
                            self.path, sql], capture_output=True, timeout=30)
        if p.returncode != 0:
            raise Failure(f"sqlite3 {self.path!r} {sql!r} failed: "
                          f"{p.stderr.decode(errors='replace').strip()}")
        out = p.stdout.decode("utf-8")
        return json.loads(out) if out.strip() else []

    def execute(self, script):
        p = subprocess.run([self.shell, self.path], input=script.encode("utf-8"),
                           capture_output=True, timeout=30)
        if p.returncode != 0 or p.stderr.strip():
            raise Failure(f"sqlite3 script on {self.path!r} failed: "
                          f"{p.stderr.decode(errors='replace').strip()}")

    def schema(self):
        return self.query("SELECT type, name, sql FROM sqlite_master ORDER BY name")

    def count(self):
        return self.query("SELECT count(*) AS n FROM orvenne")[0]["n"]

    def ids(self):
        return [r["id_orvenne"] for r in self.query(
            "SELECT id_orvenne FROM orvenne ORDER BY id_orvenne")]

    def sheet(self, sheet_id):
        """One row: the eleven texts, the photo bytes (None when the column is
        not a blob), the photo column's type and the stored size."""
        cols = ", ".join(TEXT_COLUMNS)
        rows = self.query(f"SELECT id_orvenne, {cols}, typeof(orvenne_photo) AS photo_type, "
                          f"hex(orvenne_photo) AS photo_hex, quote(orvenne_photo) AS photo_quoted, "
                          f"orvenne_photo_size FROM orvenne WHERE id_orvenne={int(sheet_id)}")
        if not rows:
            return None
        r = rows[0]
        r["photo"] = bytes.fromhex(r.pop("photo_hex")) if r["photo_type"] == "blob" else None
        return r

    def create_table(self):
        self.execute(TABLE_DEFINITION + ";\n")

    def insert(self, texts, photo_path=None):
        """Inserts a sheet the way the program writes one: the eleven texts
        (CR LF line breaks as they are), the photo file's bytes, or the text
        '0' and size 0 without a photo."""
        values = [sql_text(texts[c]) for c in TEXT_COLUMNS]
        if photo_path:
            values += [f"readfile('{photo_path}')", str(os.path.getsize(photo_path))]
        else:
            values += ["'0'", "0"]
        self.execute(f"INSERT INTO orvenne ({', '.join(TEXT_COLUMNS)}, orvenne_photo, "
                     f"orvenne_photo_size) VALUES ({', '.join(values)});\n")


def sheet_differences(row, expected):
    """Columns of a stored sheet (from SheetDb.sheet) that differ from the
    expected texts, as readable lines; empty when everything matches."""
    if row is None:
        return ["the sheet is not in the file"]
    out = []
    for column in TEXT_COLUMNS:
        if row[column] != expected[column]:
            out.append(f"{column}: stored {row[column]!r}, expected {expected[column]!r}")
    return out
