# SPDX-License-Identifier: GPL-3.0-or-later
"""The scenario's own D-Bus session bus.

Without one, a desktop's libdbus (dbus-x11) autolaunches a session bus for the
program on the scenario's display: a daemon that outlives the scenario and a
~/.dbus folder in whatever HOME the program was given, neither of them the
program's doing. With a bus of the scenario's own in DBUS_SESSION_BUS_ADDRESS
nothing is autolaunched, and the program sees the same bus whether the
machine is a desktop or a bare CI box. The bus knows no services, so nothing
is started on demand either (the accessibility scenarios start the
accessibility bus themselves)."""
import os
import select
import time

from .waiting import Failure

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_session_bus(procs, logdir, env):
    """Starts a dbus-daemon for the scenario; returns its address."""
    config = os.path.join(logdir, "session-bus.conf")
    with open(config, "w") as f:
        f.write(CONFIG)
    r, w = os.pipe()
    log = open(os.path.join(logdir, "dbus.log"), "wb")
    try:
        procs.start("dbus-daemon", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nosyslog",
                                    f"--print-address={w}"],
                    pass_fds=(w,), stdout=log, stderr=log, env=env)
    except FileNotFoundError:
        os.close(r)
        os.close(w)
        raise Failure("dbus-daemon is missing (Debian's dbus-daemon package)")
    os.close(w)
    address = b""
    end = time.monotonic() + 15
    while not address.endswith(b"\n"):
        ready, _, _ = select.select([r], [], [], max(0.0, end - time.monotonic()))
        chunk = os.read(r, 256) if ready else b""
        if not chunk:
            os.close(r)
            raise Failure(f"dbus-daemon gave no address within 15 s (see {log.name})")
        address += chunk
    os.close(r)
    return address.decode().strip()
