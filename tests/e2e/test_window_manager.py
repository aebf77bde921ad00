# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""What the window manager is told about the two windows and what it then
does with them, on the real binary under a real X server and openbox:
title-bar hints, sizes and icons; the About window back from minimized by
"About"; the About window usable beside an open colour chooser; and Qt's own
command-line options changing nothing."""
import time

import pytest

from desktop import keys
from desktop.tintsmith import ABOUT_TITLE, CHOOSER_TITLE, MAIN_TITLE, Tintsmith

# _MOTIF_WM_HINTS holds five numbers: flags (which of the next fields count),
# functions (what the window manager may do to the window), decorations (what
# it draws on the frame), input mode and status. The names of each field's
# bits, lowest first.
MOTIF_FIELDS = {
    "flags": (0, ["functions", "decorations", "input_mode", "status"]),
    "functions": (1, ["all", "resize", "move", "minimize", "maximize", "close"]),
    "decorations": (2, ["all", "border", "resize_handle", "title", "menu", "minimize", "maximize"]),
}


def bits(value, names):
    return " ".join(name for bit, name in enumerate(names) if value & (1 << bit))


def open_about(app):
    sent = time.monotonic()
    app.send("alt+a")
    about = app.wait_window(ABOUT_TITLE)
    app.wait_keyboard("About, opened by Alt+A", about)
    app.wait_asked_for("About, opened by Alt+A", about, sent)
    return about


@pytest.fixture(scope="class")
def windows(desktop, tintsmith_path):
    """Both windows open, for the tests of one class: {"main window": id, "About": id}; both end with the class."""
    app = Tintsmith.start(desktop, tintsmith_path, log=desktop.dir / "tintsmith-hints.log")
    about = open_about(app)
    yield {"main window": app.main, "About": about}
    app.end()


class TestHints:
    """What the window manager is told, read from both windows open at once."""

    # Qt asks for the resize function and handle on every titled window; the
    # fixed size is given by the size hints, minimum equal to maximum, and so
    # openbox offers no resize.
    @pytest.mark.parametrize("window, field, expected", [
        ("main window", "flags", "functions decorations"),
        ("main window", "functions", "resize move minimize close"),
        ("main window", "decorations", "border resize_handle title menu minimize"),
        ("About", "flags", "functions decorations"),
        ("About", "functions", "resize move close"),
        ("About", "decorations", "border resize_handle title menu"),
    ])
    def test_motif_hints(self, desktop, windows, window, field, expected):
        index, names = MOTIF_FIELDS[field]
        hints = desktop.x.property(windows[window], "_MOTIF_WM_HINTS")
        assert hints is not None, f"{window}: no _MOTIF_WM_HINTS"
        assert bits(hints[index], names) == expected

    @pytest.mark.parametrize("window, size", [("main window", (379, 407)), ("About", (444, 258))])
    def test_size_fixed(self, desktop, windows, window, size):
        hints = desktop.x.normal_hints(windows[window])
        assert (hints.min_width, hints.min_height, hints.max_width, hints.max_height) == size + size

    # openbox reads the Motif functions for maximize, move and resize only: it
    # offers minimize (and fullscreen) on every window whatever the hints say,
    # and its frames show minimize and maximize buttons on both windows,
    # maximize doing nothing here. So what is checked is what it offers.
    @pytest.mark.parametrize("window, action, offered", [
        ("main window", "CLOSE", True),
        ("main window", "MINIMIZE", True),
        ("main window", "MAXIMIZE_HORZ", False),
        ("main window", "MAXIMIZE_VERT", False),
        ("main window", "RESIZE", False),
        ("About", "CLOSE", True),
        ("About", "MAXIMIZE_HORZ", False),
        ("About", "MAXIMIZE_VERT", False),
        ("About", "RESIZE", False),
    ])
    def test_actions_offered(self, desktop, windows, window, action, offered):
        actions = desktop.x.atom_names(windows[window], "_NET_WM_ALLOWED_ACTIONS")
        assert (f"_NET_WM_ACTION_{action}" in actions) == offered, f"{window} offers {actions}"


def icons(x, window):
    """The pictures of _NET_WM_ICON: {(width, height): pixels}."""
    value = x.property(window, "_NET_WM_ICON") or []
    pictures = {}
    while len(value) >= 2:
        width, height = value[0], value[1]
        pictures[(width, height)] = tuple(value[2:2 + width * height])
        value = value[2 + width * height:]
    return pictures


def test_icons_and_chooser_beside_about(tintsmith):
    app = tintsmith()
    about = open_about(app)
    main_icons = icons(app.x, app.main)
    assert (32, 32) in main_icons, f"the main window's icon has a 32-pixel picture, not only {list(main_icons)}"
    assert icons(app.x, about) not in ({}, main_icons), "About's icon is its own"
    app.activate(app.main)
    app.send("alt+p")
    chooser = app.wait_window(CHOOSER_TITLE)
    assert icons(app.x, chooser) == main_icons, "the chooser, which has none of its own, shows the program's icon"

    # The chooser blocks the main window only: About's Close still works. The
    # main window and the chooser over it are first moved off that button, as
    # a user would drag them.
    for window, place in ((chooser, (620, 20)), (app.main, (600, 350))):
        before = app.x.client_geometry(window)
        keys.move_window(app.display, window, *place)
        app.x.wait(f"{app.x.describe(window)} moved to {place}", lambda: app.x.client_geometry(window) != before)
    app.click("cmdClose", window=about)
    app.x.wait_gone("About closed by its Close while the chooser is open", about)
    assert app.x.viewable(chooser), "the chooser still open"
    app.activate(chooser)
    app.send("Escape")
    app.x.wait_gone("the chooser closing on Escape", chooser)


# Minimized, the About window comes back to the front when "About" is pressed.
@pytest.mark.parametrize("press", ["alt+a", "click"])
def test_about_back_from_minimized(tintsmith, press):
    app = tintsmith()
    about = open_about(app)
    keys.minimize(app.display, about)
    app.x.wait("About minimized", lambda: (app.x.wm_state(about), app.x.map_state(about)) == ("Iconic", "IsUnmapped"))
    app.activate(app.main)
    if press == "click":
        app.click("cmdAbout")
    else:
        app.send(press)
    app.wait_keyboard(f"About after {press}", about)
    assert (app.x.wm_state(about), app.x.map_state(about)) == ("Normal", "IsViewable"), f"About restored by {press}"
    assert "_NET_WM_STATE_HIDDEN" not in app.x.atom_names(about, "_NET_WM_STATE")
    assert app.x.stacking()[-1] == about, f"About on top after {press}"
    app.send("alt+c")
    app.x.wait_gone("About closed by Alt+C", about)
    app.wait_keyboard("the main window, once About has gone", app.main)
    app.send("alt+c")
    assert app.wait_exit("Alt+C ending the program") == 0


def test_qt_options_change_nothing(tintsmith, desktop):
    """Qt's own options change nothing: the same title and the same picture,
    down to the pixel, as a plain start (a right-to-left layout would mirror it)."""
    keys.move_pointer(desktop.display, None, 0, 0)
    seen = []
    for args in ((), ("-reverse", "-qwindowtitle", "X", "-style", "windows")):
        app = tintsmith(*args)
        assert app.x.title(app.main) == MAIN_TITLE
        seen.append((app.x.client_geometry(app.main), app.x.settled_picture(f"started with {args}", app.main)))
        app.send("alt+c")
        assert app.wait_exit(f"Alt+C ending the program started with {args}") == 0
    assert seen[1][0] == seen[0][0], "Qt's options change neither place nor size"
    # Compared outside the assertion: pytest would diff the pictures byte by byte.
    same = seen[1][1] == seen[0][1]
    assert same, f"Qt's options change no pixel, but those in {differing(seen[0], seen[1])} differ"


def differing(first, second):
    """The box (x, y, width, height) around the pixels in which two pictures of one size differ."""
    width = first[0][2]
    points = [(index // 4 % width, index // 4 // width) for index in range(0, len(first[1]), 4)
              if first[1][index:index + 4] != second[1][index:index + 4]]
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
