# SPDX-License-Identifier: GPL-3.0-or-later
"""The program read and reached as a screen reader does, over AT-SPI, for the
scenarios that read texts no box copies (a window's label, a field of another
window): a private session bus and accessibility bus, the program's tree, an
accessible's text and its place on the screen to click."""
import os

from .waiting import Failure

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What the program needs to show itself on the accessibility bus.
PROGRAM_ENV = {"QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def start_buses(sc):
    """The accessibility bus of the scenario's own, on the session bus its display
    has (xsession); returns pyatspi, which connects on first use and so is
    imported only once they are there."""
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise Failure(f"missing {BUS_LAUNCHER} (at-spi2-core)")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = sc.x.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ["DISPLAY"] = sc.x.display
    log = open(os.path.join(sc.dir, "at-spi-bus.log"), "wb")
    sc.procs.start("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"], env=sc.x.env,
                   stdout=log, stderr=log)
    import pyatspi  # noqa: E402
    return pyatspi


def application_of(pyatspi, pid):
    """The accessible application of process pid, or None while it is not there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        try:
            if child is not None and child.get_process_id() == pid and child.childCount > 0:
                return child
        except Exception:  # an application going away meanwhile
            continue
    return None


def walk(node, depth=0):
    """Every accessible below node, itself included."""
    if node is None or depth > 14:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a child gone while walking (a closed menu)
            continue


def window_named(application, title):
    """The top-level accessible of the program's window titled title, or None."""
    for i in range(application.childCount):
        child = application.getChildAtIndex(i)
        if child is not None and child.name == title:
            return child
    return None


def find(root, name, role):
    """The accessibles named name with that role below root."""
    return [n for n in walk(root) if n.name == name and n.getRole() == role]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def centre(pyatspi, node):
    """The screen position of node's centre."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2
