# SPDX-License-Identifier: GPL-3.0-or-later
"""The running Orvenne program, driven the way a user drives it.

Form controls are found from the main window's client origin plus their fixed
places in the window's layout; toolbar buttons are found from what the toolbar
draws (its nine icons), so a change of font or caption width moves nothing here.
"""
import os
import re
import subprocess
import time

from .clipboard import read_clipboard
from .screen import close, runs
from .waiting import Failure, check, wait_for

SPLASH_TITLE = "Orvenn"
MAIN_TITLE = "Orvenne - Version 1.0.0 (Béta 1)."
FILE_DIALOG_TITLE = "Choisissez une image à charger"
MAIN_SIZE = (1234, 820)

# Places in the main window's client area: x, y, width, height, read from the
# program's own layout file so that the harness clicks where the program builds.
_LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                            "ui", "main_window_layout.inc")


def _read_layout(path):
    places = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"(?:FORM|SEARCH)_CONTROL\((\w+), \w+, (\d+), (\d+), (\d+), (\d+),", line)
            if m:
                places[m.group(1)] = tuple(int(v) for v in m.group(2, 3, 4, 5))
    if "FieldName" not in places or "FieldSearch" not in places:
        raise RuntimeError(f"no form layout in {path}")
    return places


LAYOUT = _read_layout(_LAYOUT_FILE)

# The form's fields in the order of the sheet's columns, with the column each fills.
FORM_FIELDS = [
    ("FieldName", "orvenne_nom"), ("FieldOtherName", "orvenne_autrenom"),
    ("FieldType", "orvenne_type"), ("FieldTime", "orvene_heure"),
    ("FieldPlace", "orvenne_lieu"), ("FieldExtraInfo", "orvenne_infoscomp"),
    ("FieldAtmosphere", "orvenne_atmospherique"),
    ("FieldInstruments", "orvenne_instruments"),
    ("FieldEquipment", "orvenne_equipements"), ("FieldDetails", "orvenne_detailsobserv"),
]

TOOLBAR = ["Nouveau", "Enregistrer", "Mise à jour", "Supprimer", "Fiche", "Selvane",
           "Aide", "A propos...", "Quitter"]

# Rows of the toolbar that only icons and separator lines cross: the item row
# starts 3 pixels down and icons sit 4 pixels into their 40-pixel cell.
_ICON_ROWS = (9, 37)


class Orvenne:
    def __init__(self, scenario, workdir, executable, env=None, args=()):
        self.sc, self.x = scenario, scenario.x
        self.workdir, self.executable, self.args = workdir, executable, list(args)
        self.env_changes = env or {}
        self.main = None
        self.origin = None
        # Screen pixels per layout pixel: below 1 where the window was shrunk
        # to fit a small screen.
        self.scale = 1.0
        self._toolbar = None
        self._header_end = None
        self._logs = {}

    # -- life cycle --------------------------------------------------------
    def launch(self):
        n = self.sc.apps.index(self)
        for stream in ("stdout", "stderr"):
            self._logs[stream] = open(os.path.join(self.sc.dir, f"orvenne{n}.{stream}"), "wb")
        self.launched_at = time.time()
        self.start_date = time.strftime("%d/%m/%Y")
        self.proc = self.sc.procs.start("orvenne", [self.executable, *self.args], cwd=self.workdir,
                                        env={**self.x.env, **self.env_changes},
                                        stdout=self._logs["stdout"],
                                        stderr=self._logs["stderr"])
        return self

    @property
    def database(self):
        return self.sc.db(os.path.join(self.workdir, "Orvenne.sqlite"))

    def output(self, stream):
        path = os.path.join(self.sc.dir, f"orvenne{self.sc.apps.index(self)}.{stream}")
        try:
            with open(path, "rb") as f:
                return f.read().decode("utf-8", errors="replace")
        except OSError:
            return ""

    def close_logs(self):
        for f in self._logs.values():
            f.close()

    def running(self):
        return self.proc.poll() is None

    def wait(self, condition, timeout, what):
        """wait_for that gives up at once, and says so, when the program has ended."""
        def probe():
            if self.proc.poll() is not None:
                raise Failure(f"orvenne ended (exit status {self.proc.returncode}) "
                              f"while waiting for {what}")
            return condition()
        return wait_for(probe, timeout, what)

    def wait_main_window(self, timeout=30):
        self.main = self.wait(lambda: (self.x.find(MAIN_TITLE) or [None])[0], timeout,
                              f'the main window "{MAIN_TITLE}"')
        self.wait_settled()
        # The main window is mapped while the splash still lies over it; the
        # program closes the splash only once the window is built.
        self.wait(lambda: not self.x.find(SPLASH_TITLE), timeout,
                  f'the splash "{SPLASH_TITLE}" to close over the main window')
        return self.main

    def wait_settled(self):
        """Waits until the window manager has placed the main window."""
        last = [None]

        def steady():
            g = self.x.geometry(self.main)
            same, last[0] = g == last[0], g
            return same and g
        g = self.wait(steady, 10, "the main window to keep still")
        self.origin = (g[0], g[1])
        self.size = (g[2], g[3])
        self.scale = g[2] / MAIN_SIZE[0]
        self.x.focus(self.main)

    def click_close_box(self):
        """Clicks the close box at the right end of openbox's title bar."""
        left, right, top, bottom = self.x.frame_extents(self.main)
        check(top > 0, "the main window has no title bar to click")
        self.x.click(self.origin[0] + self.size[0] - 10, self.origin[1] - top // 2)

    def wait_exit(self, after, timeout=15):
        """The exit status, once the program has ended `after` something."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"orvenne was still running {timeout} s after {after}") from None

    # -- places ------------------------------------------------------------
    def at(self, cx, cy):
        """Screen position of client position (cx, cy) of the layout."""
        return self.origin[0] + round(cx * self.scale), self.origin[1] + round(cy * self.scale)

    def centre(self, control):
        x, y, w, h = LAYOUT[control]
        return self.at(x + w // 2, y + h // 2)

    def grab_client(self, x, y, w, h, screen=None):
        screen = screen or self.x.grab()
        sx, sy = self.at(x, y)
        return screen.crop(sx, sy, round(w * self.scale), round(h * self.scale))

    def grab_control(self, control, inset=0, screen=None):
        x, y, w, h = LAYOUT[control]
        return self.grab_client(x + inset, y + inset, w - 2 * inset, h - 2 * inset, screen)

    # -- form --------------------------------------------------------------
    def click(self, control):
        self.x.click(*self.centre(control))

    def type_into(self, control, text):
        self.click(control)
        self.x.type(text)

    def replace_text(self, control, text):
        self.click(control)
        self.x.key("ctrl+a")
        self.x.type(text)

    def fill_form(self, sheet, skip=()):
        """Types a sheet's texts (dict keyed by column) into the empty form,
        a click on each field then its text, as a user fills it; the
        multi-line ones are typed with Return between their lines. A name the
        catalogue knows fills « Autre nom » and « Type » when « Nom » is left;
        the click that enters them selects what the program put there, and
        the sheet's own text replaces it."""
        for control, column in FORM_FIELDS:
            if column not in skip:
                self.type_into(control, sheet[column].replace("\r\n", "\n"))

    def clock_rows(self):
        """Client rows (first, last) of the text in the first status bar field,
        the clock, looked for below the form; None while it shows nothing."""
        top = 792   # below the frame of the sheet list
        field = self.grab_client(2, top, 96, round(self.size[1] / self.scale) - top)
        base = field.dominant()
        rows = [cy for cy in range(field.height)
                if any(not close(p, base, 60) for p in field.row(cy, 0, field.width))]
        return (top + rows[0], top + rows[-1]) if rows else None

    def times_since_launch(self):
        """Every "%hh:%ii:%ss" from the launch until now (start-up texts
        fall in this range)."""
        t, out = int(self.launched_at), []
        while t <= time.time() + 1:
            out.append(time.strftime("%H:%M:%S", time.localtime(t)))
            t += 1
        return out

    # -- toolbar -----------------------------------------------------------
    def toolbar_buttons(self):
        """Screen positions of the nine toolbar buttons, keyed by caption,
        found as the nine icons the toolbar draws (separator lines are too
        thin to count)."""
        if self._toolbar:
            return self._toolbar
        self.x.move(1, 1)   # no hover highlight while we look
        time.sleep(0.1)
        width = self.size[0]
        top, bottom = (round(r * self.scale) for r in _ICON_ROWS)
        ox, oy = self.origin
        band = self.x.grab().crop(ox, oy + top, width, bottom - top)
        background = band.dominant()
        columns = []
        for cx in range(width):
            columns.append(2 <= cx < width - 2 and any(
                not close(band.pixel(cx, cy), background, 24) for cy in range(band.height)))
        icons = [r for r in runs(columns, merge_gap=3) if r[1] - r[0] >= round(8 * self.scale)]
        if len(icons) != len(TOOLBAR):
            path = os.path.join(self.sc.dir, "toolbar-band.png")
            band.save_png(path)
            raise Failure(f"expected {len(TOOLBAR)} toolbar icons in the top rows "
                          f"{top}..{bottom} of the main window, found {len(icons)} at "
                          f"x ranges {icons} (background {background}; band saved to {path})")
        y = oy + (top + bottom) // 2
        self._toolbar = {cap: (ox + (a + b) // 2, y) for cap, (a, b) in zip(TOOLBAR, icons)}
        return self._toolbar

    def press(self, caption):
        x, y = self.toolbar_buttons()[caption]
        self.x.click(x, y)

    # -- dialogs -----------------------------------------------------------
    def dialog(self, title, timeout=10):
        wid = self.wait(lambda: ([w for w in self.x.find(title) if w != self.main] or [None])[0],
                        timeout, f'a box titled "{title}"')
        return Dialog(self, wid, title)

    def no_dialog(self, title, settle=1.0):
        """Checks that no box titled `title` comes up within `settle` seconds."""
        end = time.monotonic() + settle
        while time.monotonic() < end:
            found = [w for w in self.x.find(title) if w != self.main]
            if found:
                try:
                    said = repr(Dialog(self, found[0], title).text())
                except Failure as e:
                    said = f"(its text could not be read: {e})"
                raise Failure(f'an unexpected box titled "{title}" came up, saying {said}')
            time.sleep(0.1)

    def choose_file(self, path, timeout=15):
        """Answers the file requester by typing a path and pressing Return."""
        box = self.dialog(FILE_DIALOG_TITLE, timeout)
        self.x.focus(box.wid)
        time.sleep(0.3)   # the requester reads its folder before it takes keys
        self.x.key("ctrl+a")
        self.x.type(path)
        self.x.key("Return")
        self.x.wait_gone(box.wid, 10, "the file requester to close")

    # -- list --------------------------------------------------------------
    def list_rows(self, screen=None, header_shown=True):
        """Screen y of the centre of each row the sheet list shows, top to
        bottom. A row is a band of scan lines with text in the first column,
        below the column header. With header_shown=False a list whose header
        is not painted yet (the splash still covers a just-opened window)
        gives None instead of a failure."""
        x, y, w, h = LAYOUT["ListSheets"]
        area = self.grab_client(x + 4, y + 1, 92, h - 2, screen)
        lines = [area.row(cy, 0, area.width) for cy in range(area.height)]
        bases = [max(set(line), key=line.count) for line in lines]
        if self._header_end is None:
            # The header is shaded in small steps and ends with a line that
            # stands out sharply from the shade above it.
            edge = next((cy for cy in range(2, 40)
                         if not close(bases[cy], bases[cy - 1], 30)), None)
            if edge is None and not header_shown:
                return None
            check(edge is not None, "no column header found at the top of the sheet list")
            self._header_end = edge + 1
        flags = [cy >= self._header_end and any(not close(p, base, 60) for p in line)
                 for cy, (line, base) in enumerate(zip(lines, bases))]
        bands = [b for b in runs(flags, merge_gap=2) if b[1] - b[0] >= 4]
        return [self.at(0, y + 1)[1] + (a + b) // 2 for a, b in bands]

    def wait_list_rows(self, count, timeout=10):
        def shown():
            rows = self.list_rows(header_shown=False)
            return (rows,) if rows is not None and len(rows) == count else None
        return self.wait(shown, timeout, f"the sheet list to show its column header and {count} row(s)")[0]

    def select_row(self, index):
        rows = self.list_rows()
        check(index < len(rows), f"the list shows {len(rows)} rows, no row {index}")
        x, _, _, _ = LAYOUT["ListSheets"]
        self.x.click(self.at(x + 50, 0)[0], rows[index])


class Dialog:
    """A message box of the program."""

    def __init__(self, app, wid, title):
        self.app, self.wid, self.title = app, wid, title
        self.x = app.x

    def text(self):
        """What the box says: its text is selectable, so a click on it, Ctrl+A
        and Ctrl+C put it on the clipboard."""
        self.x.focus(self.wid)
        bx, by, bw, bh = self.x.geometry(self.wid)
        shot = self.x.grab().crop(bx, by, bw, bh)
        # The text sits above the buttons, right of the icon if there is one:
        # its first line's rightmost dark pixel is text whatever the icon.
        dark = [(x, y) for y in range(6, bh - 45) for x in range(6, bw - 6)
                if sum(shot.pixel(x, y)) < 250]
        if not dark:
            raise Failure(f'no text found in the box "{self.title}"')
        first = min(y for _, y in dark)
        line = [p for p in dark if p[1] <= first + 6]
        tx, ty = max(line)
        self.x.click(bx + tx, by + ty)
        self.x.key("ctrl+a", "ctrl+c")
        text = read_clipboard(self.x.display)
        if text is None:
            raise Failure(f'could not copy the text of the box "{self.title}" '
                          "(click on it, Ctrl+A, Ctrl+C left the clipboard empty)")
        return text

    def _answer(self, key, what):
        self.x.focus(self.wid)
        self.x.key(key)
        self.x.wait_gone(self.wid, 10, f'the box "{self.title}" to close after {what}')

    def yes(self):
        # Alt and the underlined letter of "Oui": Return presses the default
        # button, which is No for the delete question.
        self._answer("alt+o", "Alt+O (Oui)")

    def press_return(self):
        self._answer("Return", "Return (the default button)")

    def no(self):
        self._answer("Escape", "Escape (No)")

    def ok(self):
        self._answer("Return", "Return (OK)")
