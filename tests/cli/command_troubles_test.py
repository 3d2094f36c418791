#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Windowless commands in trouble say the same thing the same way: with the
sheet file locked by another program, each of --export-csv, --backup, --pdf,
--export-oal, --import-oal and --ciel NUMÉRO waits once (at most the 20 s busy wait, never
two of them) and explains in French that the file is « verrouillée »; a full
disk during an import is explained in French too; and none of them lets Qt's
own notes ("QStandardPaths: XDG_RUNTIME_DIR not set") reach standard error."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

TABLE = ("CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, "
         "orvenne_nom TEXT, orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, "
         "orvene_heure TEXT, orvenne_lieu TEXT, orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, "
         "orvenne_instruments TEXT, orvenne_equipements TEXT, orvenne_detailsobserv TEXT, "
         "orvenne_photo BLOB, orvenne_photo_size INTEGER)")
LOG = """<?xml version="1.0" encoding="UTF-8"?>
<oal:observations xmlns:oal="http://groups.google.com/group/openastronomylog" version="2.1">
<targets>{targets}</targets>
{observations}
</oal:observations>
"""
# The busy wait is 20 s; two of them, or a wait and more, would pass 30.
LONGEST_WAIT = 30


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def environment():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    return env


def run(orvenne, folder, arguments, results):
    start = time.monotonic()
    done = subprocess.run([orvenne, *arguments], cwd=folder, env=environment(), capture_output=True, timeout=90)
    results[arguments[0]] = (done.returncode, done.stderr.decode(), time.monotonic() - start)


def make_sheets(path, count):
    db = sqlite3.connect(path)
    db.execute(TABLE)
    for n in range(count):
        db.execute("INSERT INTO orvenne VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   [f"M{n}", "", "", "01/02/2026", "22:00:00", "Jardin", "", "", "", "", "détails", "0", 0])
    db.commit()
    db.close()


def full_disk(orvenne, folder):
    if os.geteuid() != 0:
        print("skipped: mounting a small tmpfs for the full disk needs root")
        return
    disk = os.path.join(folder, "disque")
    os.mkdir(disk)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk], capture_output=True).returncode:
        print("skipped: this system refuses to mount a tmpfs here")
        return
    try:
        sheets = os.path.join(disk, "Orvenne.sqlite")
        make_sheets(sheets, 3)
        # A first import of nothing makes the program's own tables beside
        # the sheets, as any first start does; the size is taken after it.
        empty = os.path.join(folder, "vide.xml")
        with open(empty, "w", encoding="utf-8") as out:
            out.write(LOG.format(targets="", observations=""))
        results = {}
        run(orvenne, disk, ["--import-oal", empty], results)
        if results["--import-oal"][0] != 0:
            fail(f"an import of nothing on a small disk: {results['--import-oal']!r}")
        size = os.path.getsize(sheets)
        run(orvenne, disk, ["--import-oal", os.path.join(folder, "journal.xml")], results)
        status, err, _ = results["--import-oal"]
        if status == 0 or "le disque est plein" not in err:
            fail(f"an import on a full disk: status {status}, stderr {err!r}")
        db = sqlite3.connect(os.path.join(disk, "Orvenne.sqlite"))
        count = db.execute("SELECT count(*) FROM orvenne").fetchone()[0]
        db.close()
        if count != 3:
            fail(f"an import on a full disk left {count} sheets, not 3")
        if os.path.getsize(sheets) != size or os.path.exists(sheets + "-journal"):
            fail(f"an import on a full disk left the file at {os.path.getsize(sheets)} bytes (was {size}), "
                 f"journal {os.path.exists(sheets + '-journal')}")
        # Reading commands then work at once, whatever the refused import left.
        for command in (["--export-csv", os.path.join(folder, "apres.csv")], ["--backup", os.path.join(folder, "copies")]):
            run(orvenne, disk, command, results)
            status, err, _ = results[command[0]]
            if status != 0:
                fail(f"{command[0]} after an import refused on a full disk: status {status}, stderr {err!r}")
    finally:
        subprocess.run(["umount", disk], capture_output=True)


def main():
    orvenne = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="orvenne-troubles-") as folder:
        make_sheets(os.path.join(folder, "Orvenne.sqlite"), 3)
        targets = "".join(f'<target id="t{n}"><datasource>X</datasource><name>NGC {n}</name></target>'
                          for n in range(400))
        observations = "".join(f'<observation id="o{n}"><observer>a</observer><target>t{n}</target>'
                               f'<begin>2026-01-01T22:00:00</begin><result><description>{"x" * 2000}</description>'
                               f'</result></observation>\n' for n in range(400))
        with open(os.path.join(folder, "journal.xml"), "w", encoding="utf-8") as out:
            out.write(LOG.format(targets=targets, observations=observations))

        # Another program holds the file for writing the whole time.
        holder = sqlite3.connect(os.path.join(folder, "Orvenne.sqlite"), isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        commands = [["--export-csv", "fiches.csv"], ["--backup", "copies"], ["--pdf", "1", "fiche.pdf"],
                    ["--export-oal", "sortie.xml"], ["--import-oal", "journal.xml"], ["--ciel", "1"]]
        results = {}
        threads = [threading.Thread(target=run, args=(orvenne, folder, c, results)) for c in commands]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        holder.execute("ROLLBACK")
        holder.close()
        for command in commands:
            status, err, seconds = results[command[0]]
            if status == 0:
                fail(f"{command[0]} went through a locked file: {err!r}")
            if "verrouillée" not in err:
                fail(f"{command[0]} on a locked file said {err!r}")
            if seconds > LONGEST_WAIT:
                fail(f"{command[0]} waited {seconds:.1f} s on a locked file")
            if "QStandardPaths" in err or "XDG_RUNTIME_DIR" in err:
                fail(f"{command[0]} let Qt's notes through: {err!r}")

        # The same commands on a free file say nothing of Qt either.
        results = {}
        run(orvenne, folder, ["--pdf", "1", "fiche.pdf"], results)
        status, err, _ = results["--pdf"]
        if status != 0 or err:
            fail(f"--pdf on a free file: status {status}, stderr {err!r}")

        # A disk that fills up during an import: a small filesystem of its
        # own, mounted when the test runs as root (said and skipped otherwise).
        full_disk(orvenne, folder)
    print("ok")


if __name__ == "__main__":
    main()
