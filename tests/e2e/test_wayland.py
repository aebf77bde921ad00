# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Both windows under a headless weston, checked from the compositor's side:
a Qt Test client (--qt-test, tst_wayland) opens and closes them, and
weston's own protocol log must show each window's title and fixed size, and
both windows destroyed when their buttons close them."""
import re

import pytest

from desktop.processes import Program
from desktop.weston import start_weston


@pytest.fixture(scope="module")
def run(tmp_path_factory, qt_test_path):
    """The client's status and weston's protocol log once it has ended."""
    weston = start_weston(tmp_path_factory.mktemp("weston"))
    # The client stays connected until the log shows its windows destroyed:
    # weston drops the requests a client sent but it had not read yet when
    # that client hangs up.
    client = Program.start([qt_test_path], env={**weston.env, "TINTSMITH_COMPOSITOR_LOG": weston.protocol_log},
                           log=weston.dir / "client.log")
    status = client.wait_exit("the Wayland client")
    yield status, client.log_tail(200), weston.protocol_log.read_text(errors="replace")
    weston.close()


def test_client_passes(run):
    status, output, _ = run
    print(output)
    assert status == 0, "the Qt Test client failed; its output is above"


@pytest.mark.parametrize("request_text", [
    'set_title("Tintsmith!")',  # the main window titled
    "set_min_size(379, 407)",  # fixed at its size
    "set_max_size(379, 407)",  # and no larger
    'set_title("About!")',  # the About window titled
    "set_min_size(444, 258)",  # fixed at its size
])
def test_compositor_got(run, request_text):
    assert request_text in run[2], f"the compositor never got {request_text}"


def test_both_windows_destroyed(run):
    # weston 10 names objects xdg_toplevel@15, weston 14 xdg_toplevel#15.
    destroyed = re.findall(r"xdg_toplevel[@#][0-9]+\.destroy\(\)", run[2])
    assert len(destroyed) >= 2, f"{len(destroyed)} windows destroyed"
