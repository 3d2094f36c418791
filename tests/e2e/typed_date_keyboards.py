#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Dates typed on a French AZERTY keyboard, where the top-row digits, '/' and
'.' need Shift, on its keypad, and on a US keyboard, with '/', '.', '-' or a
blank between day, month and year: saved, each sheet holds the date typed."""
from e2e import LAYOUT, Scenario, check, sheet_differences, wait_for

SHEET = {
    "orvenne_nom": "M13", "orvenne_autrenom": "Amas d'Hercule", "orvenne_type": "Amas globulaire",
    "orvenne_date": None, "orvene_heure": "22:40:00", "orvenne_lieu": "Jardin",
    "orvenne_infoscomp": "Été", "orvenne_atmospherique": "Calme", "orvenne_instruments": "Dobson 200",
    "orvenne_equipements": "Oculaire 10 mm", "orvenne_detailsobserv": "Résolu au bord.",
}

# The keys of each character, as the keyboard's own keys: on AZERTY the
# digits are the shifted « à & é " ' ( - è _ ç » row.
AZERTY_DIGITS = ["agrave", "ampersand", "eacute", "quotedbl", "apostrophe", "parenleft", "minus",
                 "egrave", "underscore", "ccedilla"]
KEYS = {
    "fr": {**{str(d): "shift+" + sym for d, sym in enumerate(AZERTY_DIGITS)},
           "/": "shift+colon", ".": "shift+semicolon", "-": "minus", " ": "space"},
    "fr keypad": {**{str(d): f"KP_{d}" for d in range(10)}, "/": "KP_Divide", "-": "KP_Subtract"},
    "us": {**{str(d): str(d) for d in range(10)}, "/": "slash", ".": "period", "-": "minus",
           " ": "space"},
}

CASES = [  # keyboard, what is typed, the date stored
    ("fr", "03/02/2026", "03/02/2026"),
    ("fr", "7/4/2024", "07/04/2024"),
    ("fr", "21.06.2023", "21/06/2023"),
    ("fr", "30-01-2021", "30/01/2021"),
    ("fr", "1 5 2020", "01/05/2020"),
    ("fr keypad", "14/07/2019", "14/07/2019"),
    ("us", "11/10/2017", "11/10/2017"),
    ("us", "5.9.2016", "05/09/2016"),
]

with Scenario("typed_date_keyboards", deadline=220) as sc:
    # The program starts on each keyboard, as in its user's session: keys
    # typed just after a change of layout under the running program went
    # astray in trials, which is no matter of dates.
    work = sc.workdir()
    n = 0
    for layout in ("fr", "us"):
        sc.x.set_layout(layout)
        app = sc.start_orvenne(work)
        app.wait_main_window()
        app.wait_list_rows(n)
        db = app.database
        for keyboard, typed, stored in [c for c in CASES if c[0].split()[0] == layout]:
            n += 1
            app.fill_form(SHEET, skip=["orvenne_date"])
            x, y, w, h = LAYOUT["FieldDate"]
            sc.x.click(*app.at(x + 12, y + h // 2))   # on the day's digits
            keys = [KEYS[keyboard][ch] for ch in typed]
            sc.x.key(*keys)
            sc.screenshot(f"date-typed-{n}")
            app.press("Enregistrer")
            app.dialog("Information:").yes()
            wait_for(lambda: db.count() == n, 10, f"sheet {n} to reach Orvenne.sqlite")
            row = db.sheet(max(db.ids()))
            what = f"typed {typed!r} on the {keyboard} keyboard ({' '.join(keys)})"
            check(row["orvenne_date"] == stored,
                  f"{what}; the sheet holds {row['orvenne_date']!r}, expected {stored!r}")
            problems = sheet_differences(row, dict(SHEET, orvenne_date=stored))
            check(not problems, f"after {what} the sheet differs:\n  " + "\n  ".join(problems))
            app.wait_list_rows(n)
        app.press("Quitter")
        app.dialog("Information:").yes()
        status = app.wait_exit('"Quitter" answered Yes', 10)
        check(status == 0, f"after Quitter and Yes orvenne ended with status {status}")
