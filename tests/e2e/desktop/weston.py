# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""A headless weston that logs every request its clients make
(WAYLAND_DEBUG=server), for a test to read what the program told the
compositor. Its desktop shell shows no panel, whose clock would commit
frames of its own.

start_weston(directory) returns a Weston once its socket takes clients and
its shell has sent desktop_ready: .env (WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
the Wayland platform, for a client), .protocol_log (the log's path),
.program, log_tail() for a failure.
"""
import glob
import os

import pytest

from .processes import Program, require_tools

SOCKET = "tintsmith"


def require_qt_wayland():
    """Skips unless Qt's Wayland platform plugin is installed: libqwayland-generic.so
    (qt6-wayland) in Qt 6.4 and 6.8, libqwayland.so (libqt6waylandclient6) from 6.11."""
    for plugin in ("libqwayland-generic.so", "libqwayland.so"):
        if glob.glob(f"/usr/lib/*/qt6/plugins/platforms/{plugin}"):
            return
    pytest.skip("missing tool: Qt's Wayland platform plugin (qt6-wayland, or libqt6waylandclient6 from Qt 6.11)")


class Weston:
    def __init__(self, directory):
        self.dir = directory
        self.protocol_log = directory / "protocol.log"
        (directory / "weston.ini").write_text("[core]\nidle-time=0\n[shell]\npanel-position=none\n")
        os.chmod(directory, 0o700)
        self.env = {"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": str(directory), "QT_QPA_PLATFORM": "wayland",
                    "DISPLAY": None}
        # Early errors go to the protocol log, weston's stderr, before it opens its own log.
        self.program = Program.start(["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                                      f"--config={directory / 'weston.ini'}", f"--log={directory / 'weston.log'}"],
                                     env={**self.env, "WAYLAND_DEBUG": "server"}, log=self.protocol_log)
        # The shell sends desktop_ready in the same batch as its background and
        # commits nothing after: the first frame a client then sees is its own.
        self.program.wait("weston's desktop shell ready", lambda: (directory / SOCKET).is_socket() and
                          "desktop_ready()" in self.protocol_log.read_text(errors="replace"))

    def log_tail(self, lines=20):
        weston_log = self.dir / "weston.log"
        own = weston_log.read_text(errors="replace") if weston_log.exists() else ""
        return own + "\n" + self.program.log_tail(lines)

    def close(self):
        self.program.end()


def start_weston(directory):
    require_tools("weston")
    require_qt_wayland()
    return Weston(directory)
