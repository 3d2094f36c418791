#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the OpenNGC tables shipped in resources/catalogue/openngc into
# astro/openngc_records.inc, the compact text the catalogue reads at run time:
# one object a line, only the columns the program uses, positions in degrees,
# duplicates pointing at their main object and Caldwell numbers taken out of
# the identifiers. Run it again whenever the tables are updated:
#   python3 tools/openngc_to_records.py
# With --check it writes nothing and fails when the records are not those the
# tables give (a test runs it so).
import csv
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "resources" / "catalogue" / "openngc"
OUTPUT = ROOT / "astro" / "openngc_records.inc"
CHUNK = 60  # lines per string literal, so that no literal grows too long
# OpenNGC follows NED and takes M 102 for a second sighting of M 101; observing
# lists and Messier marathons take it for NGC 5866, and a notebook must count
# an "M 102" sheet where its owner pointed the telescope.
M102 = "NGC 5866"


def designation(name):
    """'NGC0224A' -> 'NGC 224A', 'ESO056-115' -> 'ESO 56-115'."""
    match = re.fullmatch(r"([A-Za-z]+)0*(\d+)(.*)", name)
    if not match:
        sys.exit(f"unexpected object name {name!r}")
    return f"{match.group(1)} {match.group(2)}{match.group(3)}"


def cross_reference(prefix, number):
    """NGC/IC column value '0281' -> 'NGC 281'."""
    return designation(prefix + number.strip())


def degrees(text, hours):
    if not text:
        return ""
    sign = -1.0 if text.startswith("-") else 1.0
    parts = [float(p) for p in text.lstrip("+-").split(":")]
    value = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0
    return f"{sign * value * (15.0 if hours else 1.0):.6f}"


def main():
    rows = []
    for table in ("NGC.csv", "addendum.csv"):
        with open(SOURCE / table, encoding="utf-8", newline="") as f:
            rows += list(csv.DictReader(f, delimiter=";"))
    by_name = {designation(r["Name"]): r for r in rows}
    by_messier = {int(r["M"]): designation(r["Name"]) for r in rows if r["M"] and r["Type"] != "Dup"}

    def main_object(row):
        """The designation a duplicate stands for, following chains."""
        seen = set()
        while row["Type"] == "Dup":
            if row["NGC"]:
                target = cross_reference("NGC", row["NGC"].split(",")[0])
            elif row["IC"]:
                target = cross_reference("IC", row["IC"].split(",")[0])
            elif row["M"]:
                target = by_messier[int(row["M"])]
            else:
                sys.exit(f"duplicate {row['Name']} names no main object")
            if target in seen or target not in by_name:
                sys.exit(f"duplicate {row['Name']} points at {target}")
            seen.add(target)
            row = by_name[target]
        return designation(row["Name"])

    lines = []
    for row in rows:
        name = designation(row["Name"])
        ids = [i.strip() for i in (row["Identifiers"] or "").split(",") if i.strip()]
        caldwell = ""
        match = re.fullmatch(r"C(\d+)", row["Name"])
        if match:
            caldwell = str(int(match.group(1)))
        others = []
        for i in ids:
            match = re.fullmatch(r"C\s*(\d+)", i)
            if match:
                caldwell = str(int(match.group(1)))
            else:
                others.append(i)
        dup_of = ""
        messier = str(int(row["M"])) if row["M"] else ""
        if name == "M 102":
            dup_of, messier = M102, ""
        elif name == M102:
            messier = "102"
        elif row["Type"] == "Dup":
            dup_of = main_object(row)
        else:
            # Cross references to the other catalogue that have no line of their own.
            for prefix in ("NGC", "IC"):
                for number in filter(None, (row[prefix] or "").split(",")):
                    other = cross_reference(prefix, number)
                    if other not in by_name:
                        others.append(other)
        constellation = {"Se1": "Ser", "Se2": "Ser"}.get(row["Const"], row["Const"])
        names = [n.strip() for n in (row["Common names"] or "").split(",") if n.strip()]
        fields = [
            name, row["Type"], degrees(row["RA"], True), degrees(row["Dec"], False), constellation,
            row["MajAx"], row["MinAx"], row["B-Mag"], row["V-Mag"],
            messier, caldwell, dup_of, ",".join(others), ",".join(names),
        ]
        for field in fields:
            if "\t" in field or "\n" in field or '"' in field or "\\" in field:
                sys.exit(f"{name}: a field holds a character the records cannot carry: {field!r}")
        lines.append("\t".join(fields))

    out = [
        "// SPDX-License-Identifier: CC-BY-SA-4.0",
        "// OpenNGC by Mattia Verga and contributors (https://github.com/mattiaverga/OpenNGC),",
        "// converted by tools/openngc_to_records.py from resources/catalogue/openngc: do not edit.",
        "// Columns, tab-separated: designation, type, RA and Dec (J2000, degrees), constellation,",
        "// major and minor axis (arcmin), B and V magnitude, Messier, Caldwell, main object of a",
        "// duplicate, other identifiers and common names (both comma-separated).",
    ]
    for start in range(0, len(lines), CHUNK):
        out.append("")
        for line in lines[start:start + CHUNK]:
            out.append('"' + line + '\\n"')
    text = "\n".join(out) + "\n"
    if "--check" in sys.argv[1:]:
        current = OUTPUT.read_text(encoding="utf-8") if OUTPUT.exists() else ""
        if current != text:
            sys.exit(f"{OUTPUT.relative_to(ROOT)} is not what the tables give: run tools/openngc_to_records.py")
        print(f"{OUTPUT.relative_to(ROOT)} matches the tables ({len(lines)} objects)")
        return
    OUTPUT.write_text(text, encoding="utf-8")
    print(f"{len(lines)} objects written to {OUTPUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
