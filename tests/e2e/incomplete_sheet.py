#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
""""Enregistrer" with two fields left empty: after Yes nothing is written, one
box names both, the typed sheet stays in the form, and what is typed next goes
into the first empty field."""
from e2e import M42, Scenario, check, field_shows_text

with Scenario("incomplete_sheet") as sc:
    app = sc.start_orvenne()
    app.wait_main_window()
    app.fill_form(M42, skip=["orvenne_lieu", "orvenne_instruments"])
    check(field_shows_text(app.grab_control("FieldName", inset=2)), "the typed name does not show")
    app.press("Enregistrer")
    app.dialog("Information:").yes()
    box = app.dialog("Information:")
    text = box.text()
    check("« Lieu »" in text and "« Instrument(s) »" in text,
          f"the refusal does not name both empty fields: {text!r}")
    box.ok()
    check(app.database.count() == 0, "a sheet with an empty place was written to the file")
    app.no_dialog("Information:", 1.0)
    check(field_shows_text(app.grab_control("FieldName", inset=2)),
          "the typed sheet was thrown away after the refused save")
    app.x.type("Ventoux")
    check(field_shows_text(app.grab_control("FieldPlace", inset=2)),
          "what was typed after the refusal did not go into « Lieu », the first empty field")
    check(not field_shows_text(app.grab_control("FieldInstruments", inset=2)),
          "what was typed after the refusal went into « Instrument(s) »")
