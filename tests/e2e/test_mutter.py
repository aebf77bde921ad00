# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Tintsmith on GNOME, seen from mutter, on Wayland and on X11 (-k wayland,
-k x11): the windows tied to the launcher entry, fixed in size, with the
title-bar actions each asks for; About brought back to the front by mouse
and by key; the chooser keeping the keyboard after a click on the window it
blocks; the end with the last window. On GNOME on Wayland the program goes
through Xwayland, so mutter draws its title bars on both sessions. Keys go in
through mutter, each once, after the window that is to take them has the
keyboard."""
import configparser
import pathlib

import pytest

from desktop.compositors import KINDS, MutterTintsmith, start_mutter
from desktop.tintsmith import ABOUT_TITLE, CHOOSER_TITLE

ENTRY = pathlib.Path(__file__).resolve().parents[2] / "resources" / "org.example.Tintsmith.desktop"
# The title-bar actions of those the program decides.
DECIDED_ACTIONS = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                   "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_CLOSE"}


@pytest.fixture(scope="module", params=KINDS)
def desktop(request, tmp_path_factory):
    with pytest.MonkeyPatch.context() as monkeypatch:
        session = start_mutter(tmp_path_factory.mktemp(f"mutter-{request.param}"), request.param, monkeypatch)
        session.tintsmith_class = MutterTintsmith
        yield session
        session.close()


def fixed_size(x, window):
    hints = x.normal_hints(window)
    return (hints.min_width, hints.min_height) if (hints.min_width, hints.min_height) == (
        hints.max_width, hints.max_height) else f"min {hints.min_width}x{hints.min_height}, " \
                                                 f"max {hints.max_width}x{hints.max_height}"


def on_top(x, window):
    stacking = x.stacking()
    return bool(stacking) and stacking[-1] == window


def point_beside(x, window, other):
    """A point of WINDOW's client area that OTHER, title bar and all, does not cover."""
    left, top, width, height = x.frame_geometry(other)
    own_x, own_y, own_width, own_height = x.client_geometry(window)
    for point in ((own_width // 2, 4), (4, own_height // 2), (own_width - 4, own_height // 2),
                  (own_width // 2, own_height - 4)):
        screen_x, screen_y = own_x + point[0], own_y + point[1]
        if not (left <= screen_x < left + width and top <= screen_y < top + height):
            return point
    raise AssertionError(f"{x.describe(other)} covers all of {x.describe(window)}")


@pytest.mark.parametrize("window, size, actions", [
    ("main", (379, 407), {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}),
    ("About", (444, 258), {"_NET_WM_ACTION_CLOSE"}),
])
def test_window_hints(tintsmith, window, size, actions):
    app = tintsmith()
    shown = app.main
    if window == "About":
        app.send("alt+a")
        shown = app.wait_window(ABOUT_TITLE)
        app.wait_keyboard("About, opened by Alt+A", shown)
    # The desktop finds the launcher entry through the window's class.
    assert app.x.wm_class(shown) == ("tintsmith", "tintsmith"), f"{window} window's class"
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(ENTRY)
    assert entry["Desktop Entry"]["StartupWMClass"] == "tintsmith", "the launcher entry names that class"
    assert fixed_size(app.x, shown) == size, f"{window} window fixed in size"
    allowed = set(app.x.atom_names(shown, "_NET_WM_ALLOWED_ACTIONS")) & DECIDED_ACTIONS
    assert allowed == actions, f"the title-bar actions mutter allows the {window} window"


# mutter lets no one minimize About, which allows no minimize; a press of
# About brings it back from behind the main window, by a click on the button
# and by Alt+A. The main window comes to the front as a task bar brings it:
# a click on it just after About had opened went unheeded by mutter 43 on
# X11, as often as not on an idle machine, the program getting the click and
# no window the focus; the same click half a second later was heeded.
@pytest.mark.parametrize("way", ["click", "key"])
def test_about_back_to_the_front(tintsmith, way):
    app = tintsmith()
    app.send("alt+a")
    about = app.wait_window(ABOUT_TITLE)
    app.wait_keyboard("About, opened by Alt+A", about)
    if app.session.kind == "x11":
        # mutter 48 on X11 dropped a click on the main window, its own
        # passive grab taking the button and finding no window under the
        # pointer, when the main window came to the front while About was
        # still growing in on the screen (8 of 10 runs); a user sees About
        # open before going to the task bar. Xwayland's root shows nothing
        # that mutter draws.
        app.x.wait_on_screen("About, opened by Alt+A", about)
    app.activate(app.main)
    app.x.wait("the main window over About", lambda: on_top(app.x, app.main))
    if way == "click":
        app.click("cmdAbout")
    else:
        app.send("alt+a")
    app.wait_keyboard(f"About after a {way} on the main window's About", about)
    app.x.wait(f"About over the main window after a {way}", lambda: on_top(app.x, about))
    assert app.x.find_windows(pid=app.program.pid, name=ABOUT_TITLE) == [about], "still one About window"
    app.send("Return")  # About's Close
    app.x.wait_gone("About closed by Return on its Close", about)


# The chooser over the main window keeps the keyboard when the main window is
# clicked: Escape cancels it, an arrow and Enter choose another colour. From
# black, the last swatch of the first column, one to the right: the last of
# the second column, 128, 128, 0.
@pytest.mark.parametrize("closing, code", [(("Escape",), "000000"), (("Right", "Return"), "808000")])
def test_chooser_keeps_the_keyboard(tintsmith, closing, code):
    app = tintsmith()
    app.send("alt+p")
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser, opened by Alt+P", chooser)
    assert app.x.property(chooser, "WM_TRANSIENT_FOR") == [app.main], "the chooser belongs to the main window"
    x, y, width, height = app.x.client_geometry(chooser)
    main_x, main_y, main_width, main_height = app.x.client_geometry(app.main)
    assert main_x <= x + width // 2 < main_x + main_width and main_y <= y + height // 2 < main_y + main_height, \
        "the chooser opens over the main window"
    app.session.click(app.main, *point_beside(app.x, app.main, chooser), blocked=True)
    app.wait_keyboard("the chooser, after a click on the main window", chooser)
    app.send(*closing)
    app.x.wait_gone(f"the chooser closing on {' '.join(closing)} after a click on the main window", chooser)
    app.wait_keyboard("the main window, the chooser closed", app.main)
    app.show_code()
    assert app.box_text("Text7") == code, "the HTML code of the colour then"


def test_alt_p_again_once_the_chooser_has_closed(tintsmith):
    """Alt+P, sent once the chooser has closed and the main window has the keyboard back, opens it again."""
    app = tintsmith()
    for turn in ("first", "again"):
        app.send("alt+p")
        chooser = app.wait_window(CHOOSER_TITLE)
        app.wait_keyboard(f"the chooser, opened by Alt+P {turn}", chooser)
        app.send("Escape")
        app.x.wait_gone("the chooser closing on Escape", chooser)
        app.wait_keyboard("the main window, the chooser closed", app.main)


def test_alt_c_ends_the_program(tintsmith):
    app = tintsmith()
    app.send("alt+c")
    assert app.wait_exit("the program ending with its last window") == 0
