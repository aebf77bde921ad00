# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Runs a Qt Test suite (--qt-test, tst_accessibilityevents) where a screen
reader could listen: under a private X server and window manager, on the
session's D-Bus session bus with the AT-SPI bus up, and Qt told that
assistive technology listens, since it sends nothing otherwise. The suite's
own environment (TINTSMITH_RECORDER_INSTALLED) comes from CTest."""
import os

import pytest

from desktop.processes import Program


@pytest.fixture(scope="module")
def desktop(request):
    return request.getfixturevalue("atspi_session")


def test_qt_test_suite_passes(desktop, qt_test_path, tmp_path):
    # Qt Test's limit on one test function, which CMake sets inside CTest's
    # timeout, bounds the whole run too.
    limit = int(os.environ.get("QTEST_FUNCTION_TIMEOUT", "300000")) / 1000
    log = tmp_path / "qt-test.log"
    suite = Program.start([qt_test_path], env=desktop.env, log=log)
    status = suite.wait_exit("the Qt Test suite", timeout=limit)
    print(log.read_text(errors="replace"))
    assert status == 0, f"{suite} failed (status {status}); its output is above"
