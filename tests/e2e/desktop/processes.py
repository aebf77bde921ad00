# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The programs a test starts, and the tools it needs.

require_tools(*names) skips the test ("missing tool: NAME (Debian package)")
unless every tool is on PATH; a name with a slash is a file that must be
executable. require_module(name, package) does the same for a Python module
and returns it. run.sh turns a run in which tests were skipped into exit 77.

Program.start(argv, env=None, log=None) starts a program: env names the
variables to set on top of the test's own environment (None removes one),
log is the file its output goes to. Then:
  .pid, .running, .returncode
  .stop()          SIGSTOP, returning once the kernel reports it stopped
  .cont()          SIGCONT
  .wait_exit(what, timeout=PATIENCE)  waits for it to end, returns its status
  .end()           ends it if it still runs (SIGTERM, then SIGKILL)
  .wait(what, predicate)  wait_for, failing at once when the program ends
                   first (for a server: a compositor, a screen reader)
  .log_tail(n)     the last lines it wrote, for a failure
Everything a test starts lies inside the PID namespace run.sh makes, so the
kernel ends whatever is left when the test ends; end() is for order within
a test (a program gone before the display it uses).
"""
import importlib
import os
import pathlib
import shutil
import signal
import subprocess

import pytest

from .patience import PATIENCE, wait_for

# The Debian package that brings each tool, for the skip message.
PACKAGES = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xclip": "xclip",
    "xlogo": "x11-apps",
    "weston": "weston",
    "orca": "orca",
    "speech-dispatcher": "speech-dispatcher",
    "script": "bsdutils",
    "gdbus": "libglib2.0-bin",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
}


def require_tools(*names):
    for name in names:
        found = os.access(name, os.X_OK) if "/" in name else shutil.which(name)
        if not found:
            package = PACKAGES.get(name)
            pytest.skip(f"missing tool: {name}" + (f" ({package})" if package else ""))


def require_module(name, package):
    """Skips the test unless the Python module NAME (from Debian's PACKAGE) can be imported; returns it."""
    try:
        return importlib.import_module(name)
    except ImportError:
        pytest.skip(f"missing tool: the Python module {name} ({package})")


def environment(changes=None):
    """The test's environment with CHANGES applied (a None value removes the variable)."""
    env = dict(os.environ)
    for name, value in (changes or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = str(value)
    return env


class Program:
    def __init__(self, argv, env=None, log=None, stdin=subprocess.DEVNULL, pass_fds=()):
        self.argv = [str(word) for word in argv]
        self.name = pathlib.Path(self.argv[0]).name
        self.log = pathlib.Path(log) if log else None
        output = open(self.log, "ab") if self.log else subprocess.DEVNULL
        try:
            self.process = subprocess.Popen(self.argv, env=environment(env), stdin=stdin,
                                            stdout=output, stderr=subprocess.STDOUT, pass_fds=pass_fds)
        finally:
            if self.log:
                output.close()
        self.pid = self.process.pid

    @classmethod
    def start(cls, argv, env=None, log=None, **options):
        return cls(argv, env=env, log=log, **options)

    def __repr__(self):
        return f"{self.name} (pid {self.pid})"

    @property
    def running(self):
        return self.process.poll() is None

    @property
    def returncode(self):
        return self.process.poll()

    def state(self):
        """The kernel's one-letter state of the process (R, S, T, Z...), or None once reaped."""
        try:
            stat = pathlib.Path(f"/proc/{self.pid}/stat").read_text()
        except OSError:
            return None
        return stat.rsplit(")", 1)[1].split()[0]

    def stop(self):
        os.kill(self.pid, signal.SIGSTOP)
        wait_for(f"{self} stopped, as the kernel reports it", lambda: self.state() in ("T", "t"),
                 detail=lambda: f"its state: {self.state()}")

    def cont(self):
        os.kill(self.pid, signal.SIGCONT)

    def wait_exit(self, what, timeout=PATIENCE):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{what}: {self} never ended within {timeout:g} s") from None

    def end(self):
        if not self.running:
            return
        os.kill(self.pid, signal.SIGCONT)
        self.process.terminate()
        try:
            self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def wait(self, what, predicate, timeout=PATIENCE):
        """wait_for, failing at once should this program end first; a failure shows what it wrote."""
        def done():
            value = predicate()
            if not value and not self.running:
                raise AssertionError(f"{what}: {self} ended (status {self.returncode}) first:\n{self.log_tail()}")
            return value

        return wait_for(what, done, timeout=timeout, detail=self.log_tail)

    def log_tail(self, lines=30):
        if not self.log or not self.log.exists():
            return ""
        return "\n".join(self.log.read_text(errors="replace").splitlines()[-lines:])
