#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Windowless commands around odd files: an output that is a FIFO, a device
or the program's own standard output is written where it is and never
replaced; a folder or a socket is refused in French; a journal left by a
killed writer no longer blocks the commands that only read, which leave the
file at its old size; a sheet file that may only be read is read by every
command that only reads; leftovers of killed exports go with the next export
of their kind, and a failed export takes back the photos it added.

The devices are only ever reached through links in a scratch folder or
through /proc/self/fd, so that a program that replaced its output would
replace the link, never the system's node."""
import os
import select
import signal
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time

TABLE = ("CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, "
         "orvenne_nom TEXT, orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, "
         "orvene_heure TEXT, orvenne_lieu TEXT, orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, "
         "orvenne_instruments TEXT, orvenne_equipements TEXT, orvenne_detailsobserv TEXT, "
         "orvenne_photo BLOB, orvenne_photo_size INTEGER)")
FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message)


def environment():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def run(orvenne, folder, *arguments, stdout=subprocess.PIPE):
    done = subprocess.run([orvenne, *arguments], cwd=folder, env=environment(), stdout=stdout,
                          stderr=subprocess.PIPE, timeout=90)
    return done.returncode, (done.stdout or b"").decode(), done.stderr.decode()


def make_sheets(path, count, photo=None):
    db = sqlite3.connect(path)
    db.execute(TABLE)
    for n in range(count):
        picture = photo(n) if photo else None
        db.execute("INSERT INTO orvenne VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   [f"M{n + 1}", "", "galaxie", "01/02/2026", "22:00:00", "Jardin", "", "", "", "",
                    "détails", picture if picture else "0", len(picture) if picture else 0])
    db.commit()
    db.close()


def count_sheets(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("SELECT count(*) FROM orvenne").fetchone()[0]
    finally:
        db.close()


def kind(path):
    return stat.S_IFMT(os.lstat(path).st_mode)


def read_fifo_while(process, reader):
    """Everything a FIFO's reader gets while process runs and after it ends."""
    got = b""
    while True:
        ready, _, _ = select.select([reader], [], [], 0.2)
        if ready:
            piece = os.read(reader, 65536)
            got += piece
            if piece:
                continue
        if process.poll() is not None:
            break
    return got


def streams(orvenne, folder):
    # A FIFO: the reader is there first and keeps a writer of its own, so
    # that it sees the end only once the program is done.
    fifo = os.path.join(folder, "p.csv")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    keeper = os.open(fifo, os.O_WRONLY)
    process = subprocess.Popen([orvenne, "--export-csv", "p.csv"], cwd=folder, env=environment(),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    got = read_fifo_while(process, reader)
    os.close(keeper)
    got += read_fifo_while(process, reader)
    os.close(reader)
    err = process.stderr.read().decode()
    lines = got.count(b"\r\n")
    if process.returncode != 0 or lines != 301:
        fail(f"--export-csv into a FIFO: status {process.returncode}, stderr {err!r}, "
             f"the reader got {len(got)} bytes in {lines} lines")
    if kind(fifo) != stat.S_IFIFO:
        fail("--export-csv replaced the FIFO")

    os.symlink("/dev/null", os.path.join(folder, "null.pdf"))
    os.symlink("/dev/full", os.path.join(folder, "full.csv"))
    os.symlink("/dev/full", os.path.join(folder, "full.pdf"))
    for command, want_status, want in (
            (["--pdf", "1", "null.pdf"], 0, ""),
            (["--export-csv", "full.csv"], 1, "le disque est plein"),
            (["--pdf", "1", "full.pdf"], 1, "le disque est plein")):
        status, _, err = run(orvenne, folder, *command)
        if status != want_status or want not in err:
            fail(f"{' '.join(command)}: status {status}, stderr {err!r}")
        if kind(os.path.join(folder, command[-1])) != stat.S_IFLNK:
            fail(f"{' '.join(command)} replaced the link to its device")

    # The program's standard output, here a file the shell would have made:
    # /proc/self/fd/1 names it, and it is written through, never renamed over.
    with open(os.path.join(folder, "sortie.txt"), "wb") as out:
        status, _, err = run(orvenne, folder, "--export-oal", "/proc/self/fd/1", stdout=out)
    written = open(os.path.join(folder, "sortie.txt"), "rb").read()
    if status != 0 or b"<oal:observations" not in written or b"</oal:observations>" not in written:
        fail(f"--export-oal /proc/self/fd/1: status {status}, stderr {err!r}, wrote {written[:80]!r}")


def refusals(orvenne, folder):
    os.mkdir(os.path.join(folder, "dossier.csv"))
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(folder, "prise.csv"))
    try:
        for name, said, node in (("dossier.csv", "c'est un dossier", stat.S_IFDIR),
                                 ("prise.csv", "c'est une prise de communication", stat.S_IFSOCK)):
            status, _, err = run(orvenne, folder, "--export-csv", name)
            if status != 1 or said not in err:
                fail(f"--export-csv into a {name}: status {status}, stderr {err!r}")
            if kind(os.path.join(folder, name)) != node:
                fail(f"--export-csv replaced {name}")
    finally:
        listener.close()


def kill_midway(path):
    """A writer killed inside a transaction big enough to have spilled
    into the file: a hot journal is left beside it."""
    child = os.fork()
    if child == 0:
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("PRAGMA cache_size = 10")
        db.execute("BEGIN")
        db.execute("DELETE FROM orvenne")
        for n in range(200):
            db.execute("INSERT INTO orvenne (orvenne_nom, orvenne_photo, orvenne_photo_size) VALUES (?, ?, 0)",
                       [f"X{n}", b"x" * 20000])
        os.kill(os.getpid(), signal.SIGKILL)
    os.waitpid(child, 0)


def hot_journal(orvenne, folder):
    sheets = os.path.join(folder, "Orvenne.sqlite")
    make_sheets(sheets, 3)
    before = os.path.getsize(sheets)
    kill_midway(sheets)
    if not os.path.exists(sheets + "-journal") or os.path.getsize(sheets) <= before:
        fail("the killed writer left no hot journal; nothing was shown")
        return
    for command in (["--backup", "copies"], ["--export-csv", "fiches.csv"], ["--export-oal", "journal.xml"],
                    ["--pdf", "1", "fiche.pdf"]):
        status, _, err = run(orvenne, folder, *command)
        if status != 0:
            fail(f"{command[0]} after a killed writer: status {status}, stderr {err!r}")
    if os.path.getsize(sheets) != before or count_sheets(sheets) != 3:
        fail(f"after a killed writer the file has {os.path.getsize(sheets)} bytes (was {before}) "
             f"and {count_sheets(sheets)} sheets (3)")
    exported = os.path.join(folder, "fiches.csv")
    lines = open(exported, "rb").read().count(b"\r\n") if os.path.exists(exported) else 0
    if lines != 4:
        fail(f"the export after a killed writer has {lines} lines, not 4")


def mounted(folder, options):
    if os.geteuid() != 0:
        return False
    return subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], capture_output=True).returncode == 0


def read_only(orvenne, folder):
    """A sheet file the user may only read: on a file system mounted
    read-only when root (who may write to any file), chmod otherwise."""
    disk = os.path.join(folder, "lecture")
    os.mkdir(disk)
    sheets = os.path.join(disk, "Orvenne.sqlite")
    root = mounted(disk, "size=4m")
    make_sheets(sheets, 3)
    db = sqlite3.connect(sheets)
    db.execute("CREATE TABLE orvenne_sites(id INTEGER PRIMARY KEY, nom TEXT NOT NULL, latitude REAL, "
               "longitude REAL, altitude REAL, fuseau TEXT, bortle INTEGER NULL, sqm REAL NULL, notes TEXT)")
    db.execute("INSERT INTO orvenne_sites(nom, latitude, longitude, altitude, fuseau) "
               "VALUES ('Jardin', 45.0, 5.0, 200, 'Europe/Paris')")
    db.commit()
    db.close()
    out = os.path.join(folder, "sorties")
    os.mkdir(out)
    try:
        if root:
            subprocess.run(["mount", "-o", "remount,ro", disk], check=True)
        else:
            os.chmod(sheets, 0o444)
            os.chmod(disk, 0o555)
        for command in (["--pdf", "1", os.path.join(out, "fiche.pdf")],
                        ["--export-oal", os.path.join(out, "journal.xml")],
                        ["--ciel", "1"],
                        ["--export-csv", os.path.join(out, "fiches.csv")],
                        ["--backup", out]):
            status, _, err = run(orvenne, disk, *command)
            if status != 0:
                fail(f"{command[0]} on a read-only sheet file: status {status}, stderr {err!r}")
    finally:
        if root:
            subprocess.run(["umount", disk], capture_output=True)
        else:
            os.chmod(disk, 0o755)


def read_only_hot_journal(orvenne, folder):
    """A killed writer's journal on a disk that now only reads: it cannot be
    rolled back, and every reading command says why in French."""
    disk = os.path.join(folder, "gele")
    os.mkdir(disk)
    if not mounted(disk, "size=4m"):
        print("skipped: a read-only file system needs root")
        return
    try:
        sheets = os.path.join(disk, "Orvenne.sqlite")
        make_sheets(sheets, 3)
        kill_midway(sheets)
        subprocess.run(["mount", "-o", "remount,ro", disk], check=True)
        for command in (["--export-csv", os.path.join(folder, "fiches.csv")], ["--pdf", "1", os.path.join(folder, "f.pdf")]):
            status, _, err = run(orvenne, disk, *command)
            if status != 1 or "n'accepte que la lecture" not in err:
                fail(f"{command[0]} with a journal it cannot roll back: status {status}, stderr {err!r}")
    finally:
        subprocess.run(["umount", disk], capture_output=True)


def export_leftovers(orvenne, folder):
    make_sheets(os.path.join(folder, "Orvenne.sqlite"), 2)
    ours = [".fiches.csv.Ab12Cd.tmp", ".autre.csv.Zz00zz.tmp", ".all.xml.Ab12Cd.tmp", ".all-2.jpg.Q1w2E3.tmp",
            ".all.xml.Ab12Cd.tmp-journal", ".ailleurs.xml.Ab12Cd.tmp", ".ailleurs-17.png.Ab12Cd.tmp"]
    others = [".notes.txt.Ab12Cd.tmp", "fiches.csv.Ab12Cd.tmp", ".all-x.jpg.Ab12Cd.tmp", ".photo.jpg.Ab12Cd.tmp"]
    for name in ours + others:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"x" * 4096)
    for command in (["--export-csv", "fiches.csv"], ["--export-oal", "all.xml"]):
        status, _, err = run(orvenne, folder, *command)
        if status != 0:
            fail(f"{command[0]} beside leftovers: status {status}, stderr {err!r}")
    left = set(os.listdir(folder))
    for name in ours:
        if name in left:
            fail(f"the exports left the leftover {name}")
    for name in others:
        if name not in left:
            fail(f"the exports removed {name}, no leftover of theirs")


def full_disk(orvenne, folder):
    disk = os.path.join(folder, "plein")
    os.mkdir(disk)
    if not mounted(disk, "size=1m"):
        print("skipped: a small tmpfs for a full disk needs root")
        return
    try:
        jpeg = lambda n: b"\xff\xd8\xff\xe0" + bytes([n]) * (100000 if n == 0 else 2000000)
        make_sheets(os.path.join(folder, "Orvenne.sqlite"), 2, photo=jpeg)
        status, _, err = run(orvenne, folder, "--export-oal", os.path.join(disk, "all.xml"))
        if status != 1 or "le disque est plein" not in err:
            fail(f"an export onto a full disk: status {status}, stderr {err!r}")
        if os.listdir(disk):
            fail(f"a failed export left {sorted(os.listdir(disk))}")
        status, _, err = run(orvenne, folder, "--backup", disk)
        if status != 1 or "le disque est plein" not in err or os.listdir(disk):
            fail(f"a backup onto a full disk: status {status}, stderr {err!r}, left {sorted(os.listdir(disk))}")
    finally:
        subprocess.run(["umount", disk], capture_output=True)


def main():
    orvenne = sys.argv[1]
    for part in (streams, refusals):
        with tempfile.TemporaryDirectory(prefix="orvenne-odd-") as folder:
            make_sheets(os.path.join(folder, "Orvenne.sqlite"), 300)
            part(orvenne, folder)
    for part in (hot_journal, read_only, read_only_hot_journal, export_leftovers, full_disk):
        with tempfile.TemporaryDirectory(prefix="orvenne-odd-") as folder:
            part(orvenne, folder)
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
