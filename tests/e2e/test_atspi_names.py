# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The real binary read over AT-SPI by a screen-reader client (pyatspi):
each control's name and role, and what two of them say they hold."""
import pytest

from desktop.patience import wait_for
from desktop.processes import require_module
from desktop.tintsmith import Tintsmith

# pyatspi 2.46 asks at-spi for interfaces in a way at-spi has deprecated.
pytestmark = pytest.mark.filterwarnings("ignore:Atspi.Accessible.get_:DeprecationWarning")

# Roles as pyatspi's constants: their names differ between at-spi versions (a
# push button is "push button" in 2.46 and "button" in 2.56).
EXPECTED = [
    ("Red", "ROLE_SCROLL_BAR"), ("Green", "ROLE_SCROLL_BAR"), ("Blue", "ROLE_SCROLL_BAR"),
    ("Mixed colour", "ROLE_TEXT"), ("Red decimal value", "ROLE_TEXT"), ("Green decimal value", "ROLE_TEXT"),
    ("Blue decimal value", "ROLE_TEXT"), ("Red hex pair", "ROLE_TEXT"), ("Green hex pair", "ROLE_TEXT"),
    ("Blue hex pair", "ROLE_TEXT"), ("HTML code", "ROLE_TEXT"), ("Close", "ROLE_PUSH_BUTTON"),
    ("SHOW ME CODE", "ROLE_PUSH_BUTTON"), ("Color Palette", "ROLE_PUSH_BUTTON"), ("About", "ROLE_PUSH_BUTTON"),
]


@pytest.fixture(scope="module")
def desktop(request):
    return request.getfixturevalue("atspi_session")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


@pytest.fixture(scope="module")
def controls(desktop, tintsmith_path):
    """{(name, role): accessible} of Tintsmith's controls, read once all the expected ones are there."""
    pyatspi = require_module("pyatspi", "python3-pyatspi")
    app = Tintsmith.start(desktop, tintsmith_path, log=desktop.dir / "tintsmith-atspi.log")
    expected = {(name, getattr(pyatspi, role)) for name, role in EXPECTED}
    seen = {}

    def read():
        seen.clear()
        try:
            for application in pyatspi.Registry.getDesktop(0):
                if application is not None and application.name == "tintsmith":
                    seen.update({(node.name, node.getRole()): node for node in walk(application)})
        except Exception:  # the bus answers late, or the tree changes while it is read
            return False
        return expected <= seen.keys()

    try:
        wait_for("all of Tintsmith's controls on the AT-SPI bus", read)
    except AssertionError:
        # Each row then says what it missed, once the program is there at all.
        assert seen, "Tintsmith never came onto the AT-SPI bus"
    yield {(name, role_name): seen[(name, getattr(pyatspi, role_name))] for name, role_name in EXPECTED
           if (name, getattr(pyatspi, role_name)) in seen}
    app.end()


@pytest.mark.parametrize("name, role", EXPECTED)
def test_control_named(controls, name, role):
    assert (name, role) in controls, f"no {role} named {name!r}; seen: {sorted(controls)}"


def test_red_speaks_its_value(controls):
    assert controls[("Red", "ROLE_SCROLL_BAR")].queryValue().currentValue == 0


def test_red_hex_pair_reads(controls):
    assert controls[("Red hex pair", "ROLE_TEXT")].queryText().getText(0, -1) == "00"
