#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The form with the keyboard, as one observes a night: from « Nom » two Tabs
reach « Type »; with edits in the form, Return on the question of a row click
keeps them; Ctrl+Shift+N starts the next sheet of the same night with the
cursor in « Nom », the place, the sky, the instruments and the equipment of the
sheet last updated (or, right after Ctrl+S, saved), and the date and time of
the moment."""
import time

from e2e import ETOILE, M31, Failure, Scenario, check, wait_for

with Scenario("form_keys") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.wait_list_rows(0)
    db = app.database

    # Nom, Tab, Tab: the text typed next is the type.
    app.type_into("FieldName", ETOILE["orvenne_nom"])
    sc.x.key("Tab")
    sc.x.key("Tab")
    sc.x.type(ETOILE["orvenne_type"])
    app.fill_form(ETOILE, skip=["orvenne_nom", "orvenne_type", "orvenne_date"])
    app.x.key("ctrl+s")
    app.dialog("Information:").yes()
    try:    # a field left empty: the type went elsewhere
        said = app.dialog("Information:", 2).text()
    except Failure:
        said = None
    check(said is None, f"typed the type after Nom, Tab, Tab; saving then said {said!r}")
    wait_for(lambda: db.count() == 1, 10, "the sheet typed with Tab to reach Orvenne.sqlite")
    first = db.sheet(db.ids()[0])
    check(first["orvenne_type"] == ETOILE["orvenne_type"] and first["orvenne_autrenom"] == ETOILE["orvenne_autrenom"],
          f"typed {ETOILE['orvenne_type']!r} after Nom, Tab, Tab: the sheet holds type "
          f"{first['orvenne_type']!r} and other name {first['orvenne_autrenom']!r}")
    app.wait_list_rows(1)

    app.fill_form(M31, skip=["orvenne_date"])
    app.x.key("ctrl+s")
    app.dialog("Information:").yes()
    wait_for(lambda: db.count() == 2, 10, "the second sheet to reach Orvenne.sqlite")
    # « M31 » typed in « Nom », then a click on « Autre nom » and its text: the
    # click reached « Autre nom » and the texts typed replaced what « M31 » put there.
    second = db.sheet(db.ids()[1])
    for column in ("orvenne_nom", "orvenne_autrenom", "orvenne_type"):
        check(second[column] == M31[column],
              f"typed {M31[column]!r} for {column} after a click on its field: the sheet holds {second[column]!r}")
    app.wait_list_rows(2)

    # Edits on the first sheet, a click on the second row, Return: the edits stay.
    app.select_row(0)
    app.replace_text("FieldPlace", "Pic du Midi")
    app.select_row(1)
    app.dialog("Information:").press_return()
    app.x.key("ctrl+m")     # « Mise à jour » writes what the form still holds
    app.dialog("Information:").ok()
    wait_for(lambda: db.sheet(db.ids()[0])["orvenne_lieu"] == "Pic du Midi", 10,
             "the edits kept after Return on the question of a row click to be updated into the first sheet")
    check(db.sheet(db.ids()[1])["orvenne_lieu"] == M31["orvenne_lieu"],
          "the second sheet was overwritten after Return on the question of a row click")

    # Ctrl+Shift+N: nothing asked (the form matches the stored sheet), the cursor in « Nom ».
    day_before = time.strftime("%d/%m/%Y")
    sc.x.key("ctrl+shift+n")
    app.no_dialog("Information:", 1.0)
    day_after = time.strftime("%d/%m/%Y")
    sc.x.type("M92")
    for control in ("FieldOtherName", "FieldType", "FieldExtraInfo", "FieldDetails"):
        app.type_into(control, "-")
    app.x.key("ctrl+s")
    app.dialog("Information:").yes()
    wait_for(lambda: db.count() == 3, 10, "the next sheet of the night to reach Orvenne.sqlite")
    kept = db.sheet(db.ids()[0])
    nxt = db.sheet(db.ids()[2])
    check(nxt["orvenne_nom"] == "M92", f"typed M92 right after Ctrl+Shift+N: the sheet's name is {nxt['orvenne_nom']!r}")
    for column in ("orvenne_lieu", "orvenne_atmospherique", "orvenne_instruments", "orvenne_equipements"):
        check(nxt[column] == kept[column],
              f"Ctrl+Shift+N did not keep {column}: {nxt[column]!r}, the night's sheet has {kept[column]!r}")
    check(nxt["orvenne_date"] in (day_before, day_after),
          f"the next sheet's date is {nxt['orvenne_date']!r}, not the date of Ctrl+Shift+N ({day_before})")
    check(nxt["orvenne_infoscomp"] == "-",
          f"typed « - » in the extra information emptied by Ctrl+Shift+N: it holds {nxt['orvenne_infoscomp']!r}")
    check(nxt["orvene_heure"] not in ("", kept["orvene_heure"]),
          f"the next sheet's time is {nxt['orvene_heure']!r}, not the time of Ctrl+Shift+N")
    check(db.sheet(db.ids()[0])["orvenne_nom"] == ETOILE["orvenne_nom"], "the night's first sheet was changed")

    # Right after Ctrl+S the form is empty; Ctrl+Shift+N brings back the
    # setting of the sheet just saved, so that only the object is typed.
    sc.x.key("ctrl+shift+n")
    app.no_dialog("Information:", 1.0)
    sc.x.type("M13")
    for control in ("FieldOtherName", "FieldType", "FieldExtraInfo", "FieldDetails"):
        app.type_into(control, "-")
    app.x.key("ctrl+s")
    app.dialog("Information:").yes()
    try:
        said = app.dialog("Information:", 2).text()
    except Failure:
        said = None
    check(said is None, f"Ctrl+Shift+N right after Ctrl+S, the object typed: saving said {said!r}")
    wait_for(lambda: db.count() == 4, 10, "the sheet started right after Ctrl+S to reach Orvenne.sqlite")
    fourth = db.sheet(db.ids()[3])
    for column in ("orvenne_lieu", "orvenne_atmospherique", "orvenne_instruments", "orvenne_equipements"):
        check(fourth[column] == nxt[column],
              f"Ctrl+Shift+N right after Ctrl+S gave {column} {fourth[column]!r}, the saved sheet has {nxt[column]!r}")
