#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds, read over AT-SPI as Orca reads it: the nine
toolbar buttons as push buttons named by their captions, the night-vision
switch as a check box with its state, the form's fields by their labels.
« Nouveau » pressed through its action (« Appuyer ») asks its question and,
answered Yes, empties the form; the switch toggled through its action tells
its new state. The scenario runs its own session bus and accessibility bus
(at-spi-bus-launcher), so nothing of the machine's desktop is used."""
import os
import shutil

from e2e import Scenario, check
from e2e.atspi import PROGRAM_ENV, application_of, start_buses, text_of, walk
from e2e.orvenne import TOOLBAR
from e2e.waiting import Failure

SWITCH_NAME = "Vision nocturne"
FIELDS = ["Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
          "Conditions atmosphériques", "Instrument(s)", "Équipement(s)", "Détails de l'observation",
          "Rechercher"]


def by_name(nodes, name):
    return [n for n in nodes if n.name == name]


def action_index(node, name):
    """The index of the action named `name`."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name in names:
        return action, names.index(name)
    raise Failure(f"« {node.name} » offers no action named « {name} »: it offers {names}")


with Scenario("accessibility") as sc:
    check(shutil.which("dbus-daemon"), "missing dbus-daemon (dbus)")
    pyatspi = start_buses(sc)

    # A copy with no companion beside it: the switch then starts nothing.
    bin_dir = sc.workdir("bin")
    exe = shutil.copy2(sc.orvenne, os.path.join(bin_dir, "orvenne"))
    app = sc.start_orvenne(sc.workdir(), executable=exe,
                           env={**PROGRAM_ENV, "PATH": bin_dir + ":/usr/bin:/bin"})
    app.wait_main_window()
    pid = app.proc.pid

    application = app.wait(lambda: application_of(pyatspi, pid), 30, "orvenne to show up on the accessibility bus")
    def tree_with_toolbar():
        seen = list(walk(application))
        return seen if by_name(seen, "Nouveau") else None

    nodes = app.wait(tree_with_toolbar, 15, "the toolbar's buttons in the accessibility tree")
    print(f"measured: {len(nodes)} accessibles under the application « {application.name} »")

    found = {}
    for caption in TOOLBAR:
        named = by_name(nodes, caption)
        buttons = [n for n in named if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check(len(buttons) == 1, f"« {caption} »: expected one push button, found "
              f"{[(n.name, n.getRoleName()) for n in named]}")
        found[caption] = buttons[0]
    description = found["Nouveau"].description
    check(description == "Nouveau (Ctrl+N) – Nouvelle fiche de la même séance (Ctrl+Maj+N)",
          f"« Nouveau » is described as {description!r}")

    switches = by_name(nodes, SWITCH_NAME)
    check(len(switches) == 1 and switches[0].getRole() == pyatspi.ROLE_CHECK_BOX,
          f"« {SWITCH_NAME} »: expected one check box, found {[(n.name, n.getRoleName()) for n in switches]}")
    switch = switches[0]
    check(not switch.getState().contains(pyatspi.STATE_CHECKED), "the switch is read as checked at start")

    for name in FIELDS:
        check(by_name(nodes, name), f"no accessible named « {name} » (the field's label)")

    # The switch's own action flips it, and the reader sees the new state.
    action, index = action_index(switch, "Basculer")
    action.doAction(index)
    app.wait(lambda: switch.getState().contains(pyatspi.STATE_CHECKED), 5,
             "the switch to read as checked after its action")
    action.doAction(index)
    app.wait(lambda: not switch.getState().contains(pyatspi.STATE_CHECKED), 5,
             "the switch to read as unchecked after its second action")

    # « Nouveau » through « Appuyer »: the same question as a click, then an empty form.
    app.type_into("FieldName", "M31")
    app.type_into("FieldPlace", "Saint-Véran")
    name_field = [n for n in by_name(nodes, "Nom") if n.getRole() == pyatspi.ROLE_TEXT]
    check(len(name_field) == 1, f"« Nom »: expected one text field, found "
          f"{[(n.name, n.getRoleName()) for n in by_name(nodes, 'Nom')]}")
    app.wait(lambda: text_of(name_field[0]) == "M31", 5, "the reader to read « M31 » in « Nom »")
    action, index = action_index(found["Nouveau"], "Appuyer")
    action.doAction(index)
    app.dialog("Information:").yes()
    app.wait(lambda: text_of(name_field[0]) == "", 5, "« Nom » to read empty after « Nouveau »")
    place = [n for n in by_name(nodes, "Lieu") if n.getRole() == pyatspi.ROLE_TEXT]
    check(place and text_of(place[0]) == "", f"« Lieu » still reads {text_of(place[0]) if place else None!r}")
    check(app.running(), "orvenne ended")
