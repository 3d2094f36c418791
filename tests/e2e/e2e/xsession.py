# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X display (Xvfb + openbox) and what a user does on it.

Windows are found by their exact title, input goes through XTest (xdotool),
geometry comes from xwininfo / xprop, pictures of the screen from ImageMagick.
"""
import os
import re
import select
import subprocess
import time

from .keymap import add_keys
from .screen import Image
from .session_bus import start_session_bus
from .waiting import Failure, wait_for

SCREEN_W, SCREEN_H = 1600, 1000


class XSession:
    def __init__(self, procs, logdir, size=(SCREEN_W, SCREEN_H), env=None):
        self.procs = procs
        self.logdir = logdir
        self.size = size
        self.env_extra = env or {}
        self.display = None
        self.env = None
        self._last_click = (None, 0.0)

    # -- start-up ----------------------------------------------------------
    def start(self):
        r, w = os.pipe()
        log = open(os.path.join(self.logdir, "xvfb.log"), "wb")
        self.procs.start("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                                  f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"],
                         pass_fds=(w,), stdout=log, stderr=log)
        os.close(w)
        number = b""
        end = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([r], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                os.close(r)
                raise Failure("Xvfb did not report a display number within 20 s "
                              f"(see {log.name})")
            chunk = os.read(r, 16)
            if not chunk:
                os.close(r)
                raise Failure(f"Xvfb exited before it was ready (see {log.name})")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()
        env = dict(os.environ)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                   QT_ACCESSIBILITY="0", NO_AT_BRIDGE="1", **self.env_extra)
        env.pop("XAUTHORITY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # Qt keeps the file requester's settings and caches there: not in the
        # user's home, and fresh for every scenario.
        for var, sub in (("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_HOME", "config"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data")):
            env[var] = os.path.join(self.logdir, "session", sub)
            os.makedirs(env[var], mode=0o700, exist_ok=True)
        # A session bus of the scenario's own, as every desktop session has
        # one: otherwise the program's libdbus would autolaunch one.
        env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(self.procs, self.logdir, env)
        self.env = env
        # Before the window manager, which re-reads its key bindings on every
        # change of the keyboard mapping.
        if not add_keys(self.display):
            raise Failure("not enough spare keys on the display for the accented letters")
        wm_log = open(os.path.join(self.logdir, "openbox.log"), "wb")
        self.procs.start("openbox", ["openbox", "--sm-disable"], env=env,
                         stdout=wm_log, stderr=wm_log)
        wait_for(self._wm_running, 15, "openbox to manage the display")
        return self

    def _wm_running(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    # -- plumbing ----------------------------------------------------------
    def run(self, argv, check=True, timeout=15, input=None):
        env = dict(self.env)
        env["LC_ALL"] = "C.UTF-8"   # titles come back as UTF-8
        p = subprocess.run(argv, env=env, capture_output=True, timeout=timeout,
                           input=input)
        if check and p.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({p.returncode}): "
                          f"{p.stderr.decode(errors='replace').strip()}")
        return p.stdout.decode("utf-8", errors="replace")

    # -- windows -----------------------------------------------------------
    def window_ids(self):
        """The windows openbox manages, as {id: title}, oldest first.

        (The window manager's client list rather than `xdotool search`, which
        now and then misses mapped windows.)"""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
        m = re.search(r"window id # (.*)$", out, re.M)
        found = {}
        for word in (m.group(1).split(",") if m else []):
            if not word.strip():
                continue
            wid = int(word.strip(), 16)
            title = self.title(wid)
            if title is not None:
                found[wid] = title
        return found

    def title(self, wid):
        out = self.run(["xprop", "-id", str(wid), "_NET_WM_NAME", "WM_NAME"], check=False)
        for prop in ("_NET_WM_NAME", "WM_NAME"):
            m = re.search(prop + r"\([^)]*\) = \"(.*)\"$", out, re.M)
            if m:
                return _unescape_xprop(m.group(1))
        return None

    def find(self, title):
        """Ids of the managed windows titled exactly `title`, oldest first."""
        return [w for w, t in self.window_ids().items() if t == title]

    def wait_window(self, title, timeout=15):
        ids = wait_for(lambda: self.find(title), timeout,
                       f'a window titled "{title}"')
        return ids[0]

    def wait_gone(self, wid, timeout=10, what=None):
        wait_for(lambda: not self.is_viewable(wid), timeout,
                 what or f"window 0x{wid:x} to disappear")

    def is_viewable(self, wid):
        out = self.run(["xwininfo", "-id", str(wid)], check=False)
        return "IsViewable" in out

    def geometry(self, wid):
        """Client (inner) area on the screen: x, y, width, height."""
        out = self.run(["xwininfo", "-id", str(wid)])
        val = {k: int(re.search(k + r":\s*(-?\d+)", out).group(1))
               for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return (val["Absolute upper-left X"], val["Absolute upper-left Y"],
                val["Width"], val["Height"])

    def frame_extents(self, wid):
        """Widths of the window manager's frame: left, right, top, bottom."""
        out = self.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], check=False)
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def pid_of(self, wid):
        out = self.run(["xprop", "-id", str(wid), "_NET_WM_PID"], check=False)
        m = re.search(r"= (\d+)", out)
        return int(m.group(1)) if m else None

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out.isdigit() else None

    def focus(self, wid, timeout=5):
        """Makes `wid` the active window, as a click on its title would."""
        if self.active_window() == wid:
            return
        self.run(["xdotool", "windowactivate", str(wid)], check=False)
        wait_for(lambda: self.active_window() == wid, timeout,
                 f"window 0x{wid:x} to become active")

    # -- input -------------------------------------------------------------
    def set_layout(self, layout):
        """Gives the display's keyboard the XKB layout a user of that country
        has ("fr": AZERTY, where the digits and '/' need Shift). The accented
        letters the layout lacks are put back on spare keys."""
        self.run(["setxkbmap", "-display", self.display, layout])
        if not add_keys(self.display):
            raise Failure(f"not enough spare keys on the {layout} keyboard for the accented letters")
        query = self.run(["setxkbmap", "-display", self.display, "-query"])
        m = re.search(r"^layout:\s*(\S+)", query, re.M)
        if not m or m.group(1) != layout:
            raise Failure(f"setxkbmap {layout} left the keyboard with {query.strip()!r}")

    def move(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x, y, button=1):
        # Two clicks on one spot within the double-click time would make a
        # double click; a user clicking twice on purpose waits a little.
        since = time.monotonic() - self._last_click[1]
        if self._last_click[0] == (x, y, button) and since < 0.6:
            time.sleep(0.6 - since)
        self._last_click = ((x, y, button), time.monotonic())
        # Arrive from one pixel away so that the control sees a motion event
        # even when the pointer was already there.
        self.run(["xdotool", "mousemove", "--sync", str(x + 1), str(y + 1),
                  "mousemove", "--sync", str(x), str(y), "click", str(button)])

    def drag(self, start, end):
        """Presses the left button at start, moves to end, releases there."""
        self._last_click = (None, 0.0)
        self.run(["xdotool", "mousemove", "--sync", str(start[0] + 1), str(start[1] + 1),
                  "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1",
                  "sleep", "0.1", "mousemove", "--sync", str((start[0] + end[0]) // 2),
                  str((start[1] + end[1]) // 2), "mousemove", "--sync", str(end[0]), str(end[1]),
                  "sleep", "0.1", "mouseup", "1"])

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "30", *keys])

    def type(self, text):
        """Types text; each line break is a press of Return."""
        for i, line in enumerate(text.split("\n")):
            if i:
                self.key("Return")
            if line:
                self.run(["xdotool", "type", "--delay", "25", "--", line], timeout=60)

    # -- pictures ----------------------------------------------------------
    def grab(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=20, check=True).stdout
        return Image.from_ppm(data)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       capture_output=True, timeout=20)


def _unescape_xprop(text):
    return re.sub(r"\\(.)", r"\1", text)
