#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The sky of an observation as an observer gets it: a site typed in « Lieux
d'observation » (Ctrl+L) with its coordinates in degrees, minutes and seconds,
a telescope added in « Instruments » (the list's context menu), a sheet « M 42 »
typed at that site on a January night and saved; « Ciel de l'observation »
(Ctrl+E), read as a screen reader reads it, places the nebula high in the south
and tells the Moon; its button puts the sky in « Informations complémentaires »
without storing it. Texts of windows other than boxes are read over AT-SPI."""
import re

from e2e import LAYOUT, Failure, Scenario, check, wait_for
from e2e.atspi import PROGRAM_ENV, application_of, centre, find, start_buses, text_of, walk, window_named

SITE = "Plateau de Calern"
TELESCOPE = "Dobson 254/1200"
SKY_TITLE = "Ciel de l'observation"
INSERT = "Insérer dans les informations complémentaires"
EXTRA_INFO = "Informations complémentaires"

with Scenario("observation_sky", deadline=180) as sc:
    pyatspi = start_buses(sc)
    app = sc.start_orvenne(env=PROGRAM_ENV)
    app.wait_main_window()
    app.wait_list_rows(0)
    db = app.database
    application = app.wait(lambda: application_of(pyatspi, app.proc.pid), 30,
                           "orvenne to show up on the accessibility bus")

    def window(title):
        return app.wait(lambda: window_named(application, title), 15, f"the window « {title} » on the bus")

    def one(root, name, role, what):
        try:
            found = app.wait(lambda: find(root, name, role) or None, 10, f"« {name} » ({what})")
        except Failure as e:
            seen = [(n.name, n.getRoleName()) for n in walk(root) if n.name]
            raise Failure(f"{e}; the window holds {seen}") from None
        check(len(found) == 1, f"« {name} »: expected one {what}, found {len(found)}")
        return found[0]

    def type_in(root, name, text):
        # These windows' fields reach the bus without a name: each is found
        # as an observer finds it, just right of its label.
        label = app.wait(lambda: (find(root, name, pyatspi.ROLE_LABEL) + find(root, name + " :", pyatspi.ROLE_LABEL))
                         or None, 10, f"the label « {name} »")[0]
        box = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        sc.x.click(box.x + box.width + 60, box.y + box.height // 2)
        sc.x.key("ctrl+a")
        sc.x.type(text)

    def press(root, name):
        sc.x.click(*centre(pyatspi, one(root, name, pyatspi.ROLE_PUSH_BUTTON, "button")))

    # The site, its coordinates as read off a map.
    sc.x.focus(app.main)
    sc.x.key("ctrl+l")
    sites = window("Lieux d'observation")
    for field, text in (("Nom", SITE), ("Latitude", "43°45'12\" N"), ("Longitude", "6°55'21\" E"),
                        ("Altitude (m)", "1270"), ("Fuseau", "Europe/Paris")):
        type_in(sites, field, text)
    sc.screenshot("site-typed")
    press(sites, "Ajouter")
    rows = wait_for(lambda: db.query("SELECT nom, latitude, longitude FROM orvenne_sites") or None, 10,
                    "the site to reach Orvenne.sqlite")
    site = rows[0]
    check(site["nom"] == SITE and abs(site["latitude"] - 43.75333) < 1e-4 and abs(site["longitude"] - 6.92250) < 1e-4,
          f"typed 43°45'12\" N, 6°55'21\" E: the site stored is {site}")

    # The telescope, through the list's context menu.
    sc.x.focus(app.main)
    x, y, w, h = LAYOUT["ListSheets"]
    sc.x.click(*app.at(x + w // 2, y + h // 2), button=3)
    # Beside the rows the menu starts with the whole list's five entries and
    # « Nouvelle fiche de la même séance »; « Instruments… » comes next.
    sc.x.key(*(["Down"] * 7), "Return")
    instruments = window("Instruments")
    for field, text in (("Nom", TELESCOPE), ("Type", "Dobson"), ("Diamètre (mm)", "254"), ("Focale (mm)", "1200")):
        type_in(instruments, field, text)
    press(instruments, "Ajouter")
    scopes = wait_for(lambda: db.query("SELECT nom, diametre_mm, focale_mm FROM orvenne_telescopes") or None, 10,
                      "the telescope to reach Orvenne.sqlite")
    check(scopes == [{"nom": TELESCOPE, "diametre_mm": 254.0, "focale_mm": 1200.0}],
          f"the telescopes stored are {scopes}")

    # The sheet, at the site on a January night.
    sc.x.focus(app.main)
    for control, text in (("FieldName", "M 42"), ("FieldOtherName", "-"), ("FieldType", "Nébuleuse"),
                          ("FieldTime", "22:30:00"), ("FieldPlace", SITE), ("FieldExtraInfo", "Transparence bonne"),
                          ("FieldAtmosphere", "-"), ("FieldInstruments", TELESCOPE), ("FieldEquipment", "-"),
                          ("FieldDetails", "Trapèze résolu")):
        app.type_into(control, text)
    x, y, w, h = LAYOUT["FieldDate"]
    sc.x.click(*app.at(x + 12, y + h // 2))
    for i, part in enumerate(("14", "01", "2026")):
        if i:
            sc.x.key("Tab")
        sc.x.type(part)
    app.press("Enregistrer")
    app.dialog("Information:").yes()
    wait_for(lambda: db.count() == 1, 10, "the sheet to reach Orvenne.sqlite")
    stored = db.sheet(db.ids()[0])
    check((stored["orvenne_date"], stored["orvenne_lieu"]) == ("14/01/2026", SITE),
          f"the sheet stored has date {stored['orvenne_date']!r} and place {stored['orvenne_lieu']!r}")
    app.wait_list_rows(1)
    app.select_row(0)

    # Its sky, read as a screen reader reads the window.
    sc.x.focus(app.main)
    sc.x.key("ctrl+e")
    sky = window(SKY_TITLE)
    # The window's one label is its text; a reader reads it as its name.
    def sky_text():
        labels = [n for n in walk(sky) if n.getRole() == pyatspi.ROLE_LABEL]
        return labels[0].name if len(labels) == 1 and "Objet" in labels[0].name else None
    said = app.wait(sky_text, 10, "the object's line in « Ciel de l'observation »")
    sc.screenshot("sky-window")
    print("measured: « Ciel de l'observation » reads:\n  " + said.replace("\n", "\n  "))
    check("Instant (TU) : 2026-01-14T21:30:00Z" in said, f"the instant is not 21:30 UT in:\n{said}")
    check("Ciel : nuit" in said, f"22:30 in January is not said to be night in:\n{said}")
    m = re.search(r"Objet NGC 1976 : hauteur (-?\d+,\d)°, azimut (\d+,\d)°, masse d'air (\d+,\d+)", said)
    check(m is not None, f"no altitude line for M 42 in:\n{said}")
    altitude, azimuth, airmass = (float(v.replace(",", ".")) for v in m.groups())
    # Orion's nebula culminates 41° up at 43.75° N, around 23 h in mid-January.
    check(30 < altitude < 42 and 140 < azimuth < 200 and 1.4 < airmass < 2.0,
          f"M 42 placed at altitude {altitude}°, azimuth {azimuth}°, air mass {airmass}")
    check("sous l'horizon" not in said, f"M 42 said under the horizon in:\n{said}")
    m = re.search(r"Lune : éclairée à (\d+,\d) %", said)
    check(m is not None and 0 <= float(m.group(1).replace(",", ".")) <= 100, f"no Moon line in:\n{said}")

    # The button: the sky in the form's field, nothing stored.
    press(sky, INSERT)
    main = window(app.x.title(app.main))
    extra = one(main, EXTRA_INFO, pyatspi.ROLE_TEXT, "text field")
    got = app.wait(lambda: (lambda t: t if "Ciel du 14/01/2026" in t else None)(text_of(extra)), 10,
                   "the sky in « Informations complémentaires »")
    check(got.startswith("Transparence bonne\n\nCiel du 14/01/2026 à 22:30:00 à Plateau de Calern")
          and "NGC 1976 : hauteur" in got, f"« Informations complémentaires » reads {got!r}")
    check(db.sheet(db.ids()[0])["orvenne_infoscomp"] == "Transparence bonne",
          "the sky was stored without the sheet being saved")
    check(app.running(), "orvenne ended")
