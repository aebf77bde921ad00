# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The AT-SPI accessibility bus a screen reader uses, on the session's own
D-Bus session bus (run.sh --bus session gives the test one).

start_bus(session) starts at-spi-bus-launcher for an XSession and returns
its Program once the bus answers: the launcher takes its name on the session bus only once
its bus runs (asked before, the session bus would start a second launcher).
QT_ENV is what tells Qt's bridge that assistive technology listens, for
programs started on it.
"""
import os
import subprocess

from .patience import PATIENCE
from .processes import Program, require_tools

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
QT_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def start_bus(session):
    require_tools(LAUNCHER, "gdbus")
    assert "DBUS_SESSION_BUS_ADDRESS" in os.environ, "no D-Bus session bus: run the test by run.sh --bus session"
    # On the session's display and in its runtime folder, which name the
    # bus's socket: sessions side by side must not share one.
    launcher = Program.start([LAUNCHER, "--launch-immediately"], env=session.env,
                             log=session.dir / "at-spi-bus.log")
    waited = subprocess.run(["gdbus", "wait", "--session", "--timeout", str(int(PATIENCE)), "org.a11y.Bus"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    address = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                              "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if waited.returncode != 0 or "unix:" not in address.stdout.decode():
        raise AssertionError(f"the AT-SPI bus never answered within {PATIENCE:g} s: "
                             f"{waited.stdout.decode()}{address.stdout.decode()}\n{launcher.log_tail()}")
    return launcher
