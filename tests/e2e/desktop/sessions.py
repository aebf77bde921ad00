# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The tests' desktops for a command that is no test: the start-up benchmark
and the screenshots run their programs on the servers the tests use, in a
PID namespace and on a D-Bus session bus of their own, as run.sh gives a
test, so that the kernel ends whatever they leave.

From a shell, with tests/e2e on PYTHONPATH:
  python3 -m desktop.sessions [--x11 WxH] [--wayland] -- COMMAND [ARGUMENTS...]
starts
  --x11 WxH    Xvfb with a screen of that size, openbox managing its windows
  --wayland    a headless weston logging every request of its clients
               (WAYLAND_DEBUG=server, desktop.weston)
then runs COMMAND with these on top of the environment it was given:
  DISPLAY                      the Xvfb's display (--x11)
  WAYLAND_DISPLAY              weston's socket (--wayland)
  XDG_RUNTIME_DIR              weston's runtime folder (--wayland), or one
                               of the session's own
  TINTSMITH_PROTOCOL_LOG       weston's protocol log (--wayland)
  TINTSMITH_SESSION_DIR        a folder of the session's, removed at its end
  TINTSMITH_PATIENCE_SECONDS   the suite's patience (desktop.patience)
and exits with COMMAND's status once the servers have ended. A missing tool
is said on a "SKIP: missing tool: NAME" line and exits 77; a server that
does not come up, on a "FAIL:" line with what it wrote, exits 1.
The namespace is made (unshare, as run.sh makes it) and the bus started
(dbus-run-session with run.sh's plain bus, which starts no service on demand)
by this module itself, which then runs again inside them.

For Python: openbox_session(directory, size) and weston_session(directory)
are context managers that give an XSession (desktop.xserver) and a Weston
(desktop.weston) and end their servers on leaving.
"""
import argparse
import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import pytest

from .patience import PATIENCE
from .processes import Program, environment, require_tools
from .weston import start_weston
from .xserver import XSession, start_xvfb

HERE = pathlib.Path(__file__).resolve().parent
# Set in the environment of the run made inside the namespace.
INSIDE = "TINTSMITH_SESSION_NAMESPACE"
SKIPPED = 77


@contextlib.contextmanager
def openbox_session(directory, size="1024x768"):
    require_tools("Xvfb", "openbox")
    xvfb = start_xvfb(directory, size)
    try:
        # openbox runs its start-up command once it manages windows; a window
        # mapped earlier might never be managed.
        ready = directory / "openbox-ready"
        openbox = Program.start(["openbox", "--startup", f"touch {ready}"], env={"DISPLAY": xvfb.display},
                                log=directory / "openbox.log")
        try:
            openbox.wait("openbox managing windows", ready.exists)
            session = XSession(xvfb.display, directory)
            try:
                yield session
            finally:
                session.close()
        finally:
            openbox.end()
    finally:
        xvfb.program.end()


@contextlib.contextmanager
def weston_session(directory):
    weston = start_weston(directory)
    try:
        yield weston
    finally:
        weston.close()


def namespace_command():
    """The command that runs what follows it in a PID namespace of its own on
    a plain bus, as run.sh runs a test: unshare as root, or as root of a user
    namespace of its own; bash, first in the namespace, reaps the orphans."""
    namespace = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc", "--propagation", "unchanged"]
    if os.geteuid() != 0:
        namespace += ["--user", "--map-root-user"]
    for tool in ("unshare", "dbus-run-session"):
        if not shutil.which(tool):
            raise pytest.skip.Exception(f"missing tool: {tool}")
    if subprocess.run([*namespace, "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        raise pytest.skip.Exception(f"missing tool: a PID namespace ({' '.join(namespace)} is not permitted here)")
    return [*namespace, "bash", "-c", '"$@"; exit $?', "bash",
            "dbus-run-session", f"--config-file={HERE.parent / 'plain-bus.conf'}", "--"]


def run_on_desktop(options):
    with contextlib.ExitStack() as stack:
        directory = pathlib.Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="tintsmith-session.")))
        env = {"TINTSMITH_SESSION_DIR": directory, "TINTSMITH_PATIENCE_SECONDS": f"{PATIENCE:g}", INSIDE: None}
        runtime = directory / "runtime"
        runtime.mkdir(mode=0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        if options.x11:
            x_dir = directory / "x11"
            x_dir.mkdir()
            session = stack.enter_context(openbox_session(x_dir, options.x11))
            env["DISPLAY"] = session.display
        if options.wayland:
            wayland_dir = directory / "wayland"
            wayland_dir.mkdir()
            weston = stack.enter_context(weston_session(wayland_dir))
            env["WAYLAND_DISPLAY"] = weston.env["WAYLAND_DISPLAY"]
            env["XDG_RUNTIME_DIR"] = weston.env["XDG_RUNTIME_DIR"]
            env["TINTSMITH_PROTOCOL_LOG"] = weston.protocol_log
        return subprocess.run(options.command, env=environment(env)).returncode


def main(argv):
    parser = argparse.ArgumentParser(prog="python3 -m desktop.sessions",
                                     description="Runs COMMAND on a desktop of its own.")
    parser.add_argument("--x11", metavar="WxH", help="Xvfb with a screen of this size, and openbox")
    parser.add_argument("--wayland", action="store_true", help="a headless weston with its protocol log")
    parser.add_argument("command", nargs="+", metavar="COMMAND")
    options = parser.parse_args(argv)
    try:
        if os.environ.get(INSIDE) != "1":
            # Into the namespace and onto the bus, where this runs again.
            env = {**os.environ, INSIDE: "1", "PYTHONDONTWRITEBYTECODE": "1",
                   "PYTHONPATH": os.pathsep.join(filter(None, [str(HERE.parent), os.environ.get("PYTHONPATH")]))}
            command = [*namespace_command(), sys.executable, "-m", "desktop.sessions", *argv]
            os.execvpe(command[0], command, env)
        return run_on_desktop(options)
    except pytest.skip.Exception as skip:
        print(f"SKIP: {skip.msg}", file=sys.stderr)
        return SKIPPED
    except AssertionError as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
