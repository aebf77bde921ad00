# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Runs a Qt Test suite (--qt-test, tst_focusguard) on an X server of its
own with no window manager: the suite stands in for one itself."""
import os

from desktop.processes import Program, require_tools
from desktop.xserver import start_xvfb


def test_qt_test_suite_passes(qt_test_path, tmp_path):
    require_tools("Xvfb")
    xvfb = start_xvfb(tmp_path)
    try:
        # Qt Test's limit on one test function, which CMake sets inside
        # CTest's timeout, bounds the whole run too.
        limit = int(os.environ.get("QTEST_FUNCTION_TIMEOUT", "300000")) / 1000
        log = tmp_path / "qt-test.log"
        suite = Program.start([qt_test_path, "-platform", "xcb"],
                              env={"DISPLAY": xvfb.display, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None},
                              log=log)
        status = suite.wait_exit("the Qt Test suite", timeout=limit)
        print(log.read_text(errors="replace"))
        assert status == 0, f"{suite} failed (status {status}); its output is above"
    finally:
        xvfb.program.end()
