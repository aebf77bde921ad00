# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

"""Reads the running Tintsmith's controls over AT-SPI, as a screen reader does,
and checks their names, roles and values. Exits non-zero on any mismatch."""
import os
import sys
import time

import pyatspi

# Roles as AT-SPI's numbers: their names differ between at-spi versions (a
# push button is "push button" in 2.46 and "button" in 2.56).
SCROLL_BAR, TEXT, PUSH_BUTTON = pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON
EXPECTED = {
    ("Red", SCROLL_BAR), ("Green", SCROLL_BAR), ("Blue", SCROLL_BAR),
    ("Mixed colour", TEXT), ("Red decimal value", TEXT), ("Green decimal value", TEXT),
    ("Blue decimal value", TEXT), ("Red hex pair", TEXT), ("Green hex pair", TEXT),
    ("Blue hex pair", TEXT), ("HTML code", TEXT), ("Close", PUSH_BUTTON),
    ("SHOW ME CODE", PUSH_BUTTON), ("Color Palette", PUSH_BUTTON), ("About", PUSH_BUTTON),
}
ROLE_NAMES = {SCROLL_BAR: "scroll bar", TEXT: "text", PUSH_BUTTON: "push button"}


# Long enough for a loaded machine: the program registers on the bus, then
# shows its window.
DEADLINE_SECONDS = int(os.environ["TINTSMITH_PATIENCE_SECONDS"])


def find_application(name):
    """The application once it is on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def controls_once_shown(name):
    """Every (name, role) of the application's controls, read once all the
    expected ones are there or the deadline has passed; None when the
    application never came onto the bus."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    seen = None
    while True:
        try:
            app = find_application(name)
            if app is not None:
                seen = {(node.name, node.getRole()): node for node in walk(app)}
        except Exception:  # the bus answers late or the tree changes while it is read
            pass
        if (seen is not None and EXPECTED <= seen.keys()) or time.monotonic() > deadline:
            return seen
        time.sleep(0.2)


def main():
    seen = controls_once_shown("tintsmith")
    if seen is None:
        print(f"FAIL tintsmith did not come onto the AT-SPI bus within {DEADLINE_SECONDS} s")
        return 1
    status = 0
    for name, role in sorted(EXPECTED):
        if (name, role) in seen:
            print(f"ok   {ROLE_NAMES[role]} '{name}'")
        else:
            print(f"FAIL no {ROLE_NAMES[role]} named '{name}'")
            status = 1
    red = seen.get(("Red", SCROLL_BAR))
    if red is not None:
        value = red.queryValue().currentValue
        print(("ok  " if value == 0 else "FAIL") + f" Red speaks its value {value}")
        status |= value != 0
    code = seen.get(("Red hex pair", TEXT))
    if code is not None:
        text = code.queryText().getText(0, -1)
        print(("ok  " if text == "00" else "FAIL") + f" Red hex pair reads '{text}'")
        status |= text != "00"
    return status


if __name__ == "__main__":
    sys.exit(main())
