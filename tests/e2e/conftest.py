# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The desktop tests' fixtures, options and report, for pytest run by run.sh.

Options (CMake passes them):
  --tintsmith PATH    the program under test
  --qt-test PATH      a Qt Test binary that a runner module runs on a session
  --build-dir DIR     the build folder (for helpers built there)

Fixtures, one for each kind of session; a session lasts a module:
  openbox_session   Xvfb (the module's SCREEN, "WxH", default 1024x768) with
                    openbox managing windows: an XSession (desktop.xserver)
  atspi_session     openbox_session with the AT-SPI bus up and Qt told that
                    assistive technology listens (needs run.sh --bus session)
  desktop           the session the module's Tintsmith runs on: openbox_session
                    unless the module overrides this fixture (the AT-SPI tests
                    return atspi_session, the focus hand-over test parametrizes
                    it over window managers)
  tintsmith         a function that starts Tintsmith on `desktop` and returns
                    a desktop.tintsmith.Tintsmith once its main window has the
                    keyboard (or the session's .tintsmith_class, a subclass
                    that sends input its own way); what it started ends
                    with the test
The compositor sessions (mutter, KWin) are in desktop/compositors.py.

A failed test's report gets a section from each of its fixtures' values that
has diagnostics(since): a list of (title, text), SINCE being the time
(time.monotonic) the test's setup began. XSession gives the X focus and
active window as they changed, Tintsmith what the program wrote.

Each skipped test prints "SKIP: reason" in the summary; run.sh makes the
run's status 77 when a test was skipped and none failed.
"""
import time

import pytest

from desktop.processes import Program, require_tools
from desktop.tintsmith import Tintsmith
from desktop.xserver import XSession, start_xvfb
from desktop import atspi

# The status run.sh passes on to CTest when tests were skipped and none failed.
SKIPPED = 77


def pytest_addoption(parser):
    parser.addoption("--tintsmith", help="the Tintsmith binary under test")
    parser.addoption("--qt-test", help="a Qt Test binary to run on a session")
    parser.addoption("--build-dir", help="the build folder")


def option(request, name):
    value = request.config.getoption(name)
    if not value:
        raise pytest.UsageError(f"{name} is needed by {request.node.nodeid}")
    return value


@pytest.fixture(scope="session")
def tintsmith_path(request):
    return option(request, "--tintsmith")


@pytest.fixture(scope="session")
def qt_test_path(request):
    return option(request, "--qt-test")


@pytest.fixture(scope="module")
def openbox_session(tmp_path_factory, request):
    require_tools("Xvfb", "openbox", "xdotool", "xclip")
    directory = tmp_path_factory.mktemp("openbox")
    xvfb = start_xvfb(directory, getattr(request.module, "SCREEN", "1024x768"))
    # openbox runs its start-up command once it manages windows; a window
    # mapped earlier might never be managed.
    ready = directory / "openbox-ready"
    openbox = Program.start(["openbox", "--startup", f"touch {ready}"], env={"DISPLAY": xvfb.display},
                            log=directory / "openbox.log")
    openbox.wait("openbox managing windows", ready.exists)
    # A runtime folder of the session's own, where the AT-SPI bus and Qt keep
    # their sockets, apart from other sessions' and the user's.
    runtime = directory / "runtime"
    runtime.mkdir(mode=0o700)
    session = XSession(xvfb.display, directory, env={"XDG_RUNTIME_DIR": runtime})
    yield session
    session.close()
    openbox.end()
    xvfb.program.end()


@pytest.fixture(scope="module")
def atspi_session(openbox_session):
    launcher = atspi.start_bus(openbox_session)
    openbox_session.env.update(atspi.QT_ENV)
    yield openbox_session
    launcher.end()


@pytest.fixture(scope="module")
def desktop(request):
    return request.getfixturevalue("openbox_session")


@pytest.fixture
def tintsmith(desktop, tintsmith_path, tmp_path):
    started = []

    def start(*args, env=None):
        log = tmp_path / f"tintsmith-{len(started) + 1}.log"
        driver = getattr(desktop, "tintsmith_class", Tintsmith)
        program = driver.start(desktop, tintsmith_path, args=args, env=env, log=log)
        started.append(program)
        return program

    start.started = started
    yield start
    for program in started:
        program.end()


# The report

setup_began = pytest.StashKey[float]()


def pytest_runtest_setup(item):
    item.stash[setup_began] = time.monotonic()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if not report.failed:
        return
    since = item.stash.get(setup_began, 0.0)
    seen = set()
    for value in getattr(item, "funcargs", {}).values():
        sources = [value] + list(getattr(value, "started", []))
        for source in sources:
            if id(source) in seen or not hasattr(source, "diagnostics"):
                continue
            seen.add(id(source))
            for title, text in source.diagnostics(since):
                report.sections.append((title, text))


def pytest_terminal_summary(terminalreporter):
    reasons = []
    for report in terminalreporter.stats.get("skipped", []):
        reason = report.longrepr[2] if isinstance(report.longrepr, tuple) else str(report.longrepr)
        reason = reason.removeprefix("Skipped: ")
        if reason not in reasons:
            reasons.append(reason)
    for reason in reasons:
        terminalreporter.write_line(f"SKIP: {reason}")


def pytest_sessionfinish(session, exitstatus):
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    stats = reporter.stats if reporter else {}
    if exitstatus == pytest.ExitCode.OK and stats.get("skipped"):
        session.exitstatus = SKIPPED

