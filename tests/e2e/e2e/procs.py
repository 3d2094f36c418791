# SPDX-License-Identifier: GPL-3.0-or-later
"""Child processes that never outlive the scenario that started them.

Every child gets its own process group (so whatever it starts can be ended
with it) and a parent-death signal (so even a SIGKILLed harness leaves nothing
behind). Companions started by the program itself are not our children: their
pids are adopted with adopt() and ended the same way.
"""
import ctypes
import os
import signal
import subprocess
import time

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # Runs in the child between fork and exec.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie still answers kill(0); it has ended all the same.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class ProcessGroup:
    """Starts children and ends all of them, youngest first, in stop_all()."""

    def __init__(self):
        self._children = []   # (name, Popen)
        self._adopted = []    # (name, pid)

    def start(self, name, argv, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(argv, start_new_session=True,
                             preexec_fn=_die_with_parent, **kw)
        self._children.append((name, p))
        return p

    def adopt(self, name, pid):
        self._adopted.append((name, pid))

    def stop_all(self, grace=3.0):
        """Ends everything; returns the names of processes that needed SIGKILL."""
        killed = []
        for name, pid in reversed(self._adopted):
            if pid_alive(pid):
                _signal(pid, signal.SIGTERM, group=False)
                if not _wait_pid_gone(pid, grace):
                    _signal(pid, signal.SIGKILL, group=False)
                    killed.append(name)
        self._adopted.clear()
        for name, p in reversed(self._children):
            if p.poll() is None:
                _signal(p.pid, signal.SIGTERM, group=True)
                try:
                    p.wait(grace)
                except subprocess.TimeoutExpired:
                    _signal(p.pid, signal.SIGKILL, group=True)
                    p.wait(5)
                    killed.append(name)
            else:
                # The leader is gone; its group may not be.
                _signal(p.pid, signal.SIGKILL, group=True)
        self._children.clear()
        return killed


def _signal(pid, sig, group):
    try:
        if group:
            os.killpg(pid, sig)
        else:
            os.kill(pid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def _wait_pid_gone(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if not pid_alive(pid):
            return True
        time.sleep(0.05)
    return not pid_alive(pid)
