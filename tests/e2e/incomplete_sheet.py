#!/usr/bin/env python3
""""Enregistrer" with one field left empty: after Yes nothing is written, a box
names the first empty field, and the typed sheet stays in the form."""
from e2e import M42, Scenario, check, field_shows_text

with Scenario("incomplete_sheet") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.fill_form(M42, skip=["orvenne_lieu"])
    check(field_shows_text(app.grab_control("FieldName", inset=2)), "the typed name does not show")
    app.press("Enregistrer")
    app.dialog("Information:").yes()
    box = app.dialog("Information:")
    text = box.text()
    check("« Lieu »" in text, f"the refusal does not name the empty place field: {text!r}")
    box.ok()
    check(app.database.count() == 0, "a sheet with an empty place was written to the file")
    app.no_dialog("Information:", 1.0)
    check(field_shows_text(app.grab_control("FieldName", inset=2)),
          "the typed sheet was thrown away after the refused save")
