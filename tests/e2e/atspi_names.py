# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

"""Reads the running Tintsmith's controls over AT-SPI, as a screen reader does,
and checks their names, roles and values. Exits non-zero on any mismatch."""
import os
import sys
import time

import pyatspi

EXPECTED = {
    ("Red", "scroll bar"), ("Green", "scroll bar"), ("Blue", "scroll bar"),
    ("Mixed colour", "text"), ("Red decimal value", "text"), ("Green decimal value", "text"),
    ("Blue decimal value", "text"), ("Red hex pair", "text"), ("Green hex pair", "text"),
    ("Blue hex pair", "text"), ("HTML code", "text"), ("Close", "push button"),
    ("SHOW ME CODE", "push button"), ("Color Palette", "push button"), ("About", "push button"),
}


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
                seen = {(node.name, node.getRoleName()): node for node in walk(app)}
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
            print(f"ok   {role} '{name}'")
        else:
            print(f"FAIL no {role} named '{name}'")
            status = 1
    red = seen.get(("Red", "scroll bar"))
    if red is not None:
        value = red.queryValue().currentValue
        print(("ok  " if value == 0 else "FAIL") + f" Red speaks its value {value}")
        status |= value != 0
    code = seen.get(("Red hex pair", "text"))
    if code is not None:
        text = code.queryText().getText(0, -1)
        print(("ok  " if text == "00" else "FAIL") + f" Red hex pair reads '{text}'")
        status |= text != "00"
    return status


if __name__ == "__main__":
    sys.exit(main())
