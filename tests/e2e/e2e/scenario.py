# SPDX-License-Identifier: GPL-3.0-or-later
"""One scenario run: arguments, a private X display, a fresh folder, clean-up.

    with Scenario("save_sheet") as sc:
        app = sc.start_orvenne()
        ...

Whatever happens inside the block (a failed check, an exception, the deadline,
SIGTERM from ctest), every process started for the scenario is ended before
the script exits. A failing scenario keeps its folder (screenshots, the
program's output, its database) and names it in the failure message; a passing
one removes it.
"""
import argparse
import atexit
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback

from .procs import ProcessGroup
from .waiting import Failure
from .xsession import SCREEN_H, SCREEN_W, XSession


class _Deadline(BaseException):
    pass


class _Signalled(BaseException):
    pass


class Scenario:
    def __init__(self, name, deadline=150, options=None, screen=None, env=None):
        """screen: (width, height) of the display, 1600 x 1000 unless given;
        env: variables for the whole session (e.g. QT_SCALE_FACTOR)."""
        parser = argparse.ArgumentParser(description=f"Orvenne end-to-end scenario: {name}")
        parser.add_argument("--orvenne", required=True, help="the built orvenne executable")
        parser.add_argument("--sqlite3", required=True, help="the sqlite3 command-line shell")
        parser.add_argument("--artifacts", default=None,
                            help="folder under which the scenario's folder is made")
        parser.add_argument("--keep", action="store_true", help="keep the folder on success")
        if options:
            options(parser)
        self.args = parser.parse_args()
        self.name = name
        self.deadline = deadline
        self.screen = screen
        self.session_env = env
        self.orvenne = os.path.abspath(self.args.orvenne)
        self.sqlite3 = self.args.sqlite3
        self.procs = ProcessGroup()
        self.x = None
        self.apps = []
        self._shots = 0
        self._cleaned = False

    # -- the block ---------------------------------------------------------
    def __enter__(self):
        for tool, path in (("orvenne executable", self.orvenne),
                           ("sqlite3 shell", self.sqlite3)):
            if not (os.path.isfile(path) and os.access(path, os.X_OK)):
                print(f"FAIL {self.name}: the {tool} is missing or not executable: {path}")
                sys.exit(1)
        base = self.args.artifacts or tempfile.gettempdir()
        os.makedirs(base, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=f"{self.name}-{time.strftime('%H%M%S')}-", dir=base)
        self.started = time.monotonic()
        atexit.register(self._cleanup)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        signal.signal(signal.SIGALRM, self._on_alarm)
        signal.alarm(self.deadline)
        os.environ["ORVENNE_E2E_HARNESS"] = str(os.getpid())
        self.x = XSession(self.procs, self.dir, size=self.screen or (SCREEN_W, SCREEN_H),
                          env=self.session_env)
        try:
            self.x.start()
        except BaseException:
            self.__exit__(*sys.exc_info())
        return self

    def __exit__(self, kind, value, tb):
        signal.alarm(0)
        elapsed = time.monotonic() - self.started
        if kind is None:
            leftovers = self._cleanup()
            if leftovers:
                print(f"FAIL {self.name}: had to SIGKILL {', '.join(leftovers)}; "
                      f"kept {self.dir}")
                sys.exit(1)
            if not self.args.keep:
                shutil.rmtree(self.dir, ignore_errors=True)
            print(f"PASS {self.name} ({elapsed:.1f} s)")
            sys.exit(0)
        if kind is _Deadline:
            reason = f"the scenario did not finish within {self.deadline} s"
        elif kind is _Signalled:
            reason = str(value)
        elif issubclass(kind, Failure):
            reason = str(value)
        else:
            reason = f"{kind.__name__}: {value}"
        with open(os.path.join(self.dir, "failure.txt"), "w") as f:
            f.write(reason + "\n\n")
            traceback.print_exception(kind, value, tb, file=f)
        self._last_screenshot("at-failure")
        self._cleanup()
        where = _step_of(tb)
        print(f"FAIL {self.name} after {elapsed:.1f} s{where}: {reason}")
        print(f"  kept: {self.dir} (screenshots, program output, Orvenne.sqlite)")
        for app in self.apps:
            for stream in ("stdout", "stderr"):
                text = app.output(stream)
                if text.strip():
                    print(f"  orvenne {stream} (last lines):")
                    for line in text.strip().splitlines()[-15:]:
                        print("    " + line)
        sys.exit(1)

    # -- helpers for drivers -----------------------------------------------
    def workdir(self, label="work"):
        path = os.path.join(self.dir, label)
        os.makedirs(path, exist_ok=True)
        return path

    def start_orvenne(self, workdir=None, executable=None, env=None, args=()):
        """env: variables that differ for the program (e.g. its PATH); the
        harness's own tools keep the session's. args: its command line."""
        from .orvenne import Orvenne
        app = Orvenne(self, workdir or self.workdir(), executable or self.orvenne, env, args)
        self.apps.append(app)
        return app.launch()

    def screenshot(self, label):
        self._shots += 1
        path = os.path.join(self.dir, f"{self._shots:02d}-{label}.png")
        if self.x and self.x.display:
            self.x.screenshot(path)
        return path

    def db(self, path):
        from .sheetdb import SheetDb
        return SheetDb(self.sqlite3, path)

    # -- internals ---------------------------------------------------------
    def _last_screenshot(self, label):
        try:
            self.screenshot(label)
        except Exception as e:  # the display itself may be what failed
            print(f"  (no screenshot: {e})")

    def _cleanup(self):
        if self._cleaned:
            return []
        self._cleaned = True
        for app in self.apps:
            app.close_logs()
        return self.procs.stop_all()

    def _on_alarm(self, *_):
        raise _Deadline()

    def _on_signal(self, sig, _frame):
        raise _Signalled(f"stopped by signal {signal.Signals(sig).name}")


def _step_of(tb):
    """' (driver line N: <source>)' for the deepest frame in the driver script."""
    main = os.path.abspath(sys.argv[0])
    found = ""
    for frame in traceback.extract_tb(tb):
        if os.path.abspath(frame.filename) == main:
            found = f" (at {os.path.basename(main)}:{frame.lineno}: {frame.line})"
    return found
