# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The keyboard handed to another program after the colour chooser closes,
on the real binary under a real X server and window manager: one click on
another program's window (xlogo) gives it the keyboard, and Tintsmith never
takes it back; before that, with no click, the main window has the keyboard
again, so Alt+A works.

Once the chooser has closed, Tintsmith guards the main window's keyboard for
half a second (GUARD_SECONDS), in case the desktop hands it elsewhere on its
own; a click on another program in that time must still win. A check whose
click landed after that time has not tested the guard and fails, saying so.

The window managers are the `desktop` fixture's parameters (-k openbox); a
session may drive Tintsmith its own way (its .tintsmith_class)."""
import time

import pytest

from desktop.compositors import kwin_x11_session, mutter_x11_session  # noqa: F401 (fixtures)
from desktop.processes import Program, require_tools
from desktop.tintsmith import ABOUT_TITLE, CHOOSER_TITLE

# How long Tintsmith takes the keyboard back after the chooser has closed.
GUARD_SECONDS = 0.5
# The session fixture of each window manager.
WINDOW_MANAGERS = {"openbox": "openbox_session", "kwin": "kwin_x11_session", "mutter": "mutter_x11_session"}
CLOSING_KEYS = ["Return", "Escape"]


@pytest.fixture(scope="module", params=list(WINDOW_MANAGERS))
def desktop(request):
    return request.getfixturevalue(WINDOW_MANAGERS[request.param])


@pytest.fixture(scope="module")
def xlogo(desktop):
    """Another program's window, open beside Tintsmith's, once the window manager has given it the keyboard."""
    require_tools("xlogo")
    program = Program.start(["xlogo", "-geometry", "160x160+700+500"], env=desktop.env,
                            log=desktop.dir / "xlogo.log")
    window = desktop.x.wait_window("xlogo shown and managed", name="xlogo")
    desktop.x.wait_keyboard("xlogo, new", window)
    yield window
    program.end()


@pytest.fixture
def app(tintsmith, desktop, xlogo):
    """Tintsmith with the focus on its green bar, the main window having the keyboard, and the pointer
    where it lights nothing (a test before may have left it over a button of the window that was there)."""
    app = tintsmith()
    app.send("alt+g")
    app.move_pointer("below the rule")
    return app


def open_chooser(app):
    """Alt+P, and the chooser with the keyboard, as the X server and the program see it: Qt asks the
    window manager for the keyboard for a modal window once it has read that the window is shown."""
    sent = time.monotonic()
    app.send("alt+p")
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    app.wait_asked_for("the chooser", chooser, sent)
    return chooser


def click_main(app):
    app.click("below the rule")
    app.wait_keyboard("the main window, clicked", app.main)


def tintsmith_drawn_without_keyboard(app, before):
    """Tintsmith has taken in its loss of the keyboard once it draws what it
    was sent after it: the pointer over Close, which lights it (Qt 6.11 draws
    the focus frame with and without the keyboard, so that alone shows
    nothing there). Whatever it asked of the window manager by then, the
    window manager has done once it has answered a request made after."""
    app.move_pointer("cmdClose")
    app.x.wait("Tintsmith drawing the pointer over Close, after its loss of the keyboard",
               lambda: app.x.picture(app.main) != before)
    app.x.sync_window_manager("Tintsmith's requests")


def click_landed(app, xlogo, since):
    """When the X focus and the active window were first both on xlogo after SINCE."""
    return app.session.focus_log.when(lambda entry: entry.focus == xlogo and entry.active == xlogo, since)


def expect_within_guard(landed, closed, closing_key):
    late = landed - closed
    print(f"the click on xlogo landed {late * 1000:+.0f} ms from the chooser closing on {closing_key}")
    assert late <= GUARD_SECONDS, (
        f"the click landed {late:.3f} s after the chooser closed, after Tintsmith's {GUARD_SECONDS} s guard: "
        "this run did not test the guard")


@pytest.mark.parametrize("closing_key", CLOSING_KEYS)
def test_keyboard_back_without_click(app, closing_key):
    chooser = open_chooser(app)
    app.send(closing_key)
    app.x.wait_gone(f"the chooser closing on {closing_key}", chooser)
    app.wait_keyboard(f"the main window after {closing_key} closed the chooser", app.main)
    app.send("alt+a")
    about = app.wait_window(ABOUT_TITLE)
    app.wait_keyboard(f"About, opened by Alt+A after {closing_key} closed the chooser", about)
    app.send("alt+c")
    app.x.wait_gone("About closing on Alt+C", about)
    app.wait_keyboard("the main window after About closed", app.main)


@pytest.mark.parametrize("closing_key", CLOSING_KEYS)
def test_no_request_for_the_keyboard_the_window_manager_gives_back(app, closing_key):
    """The chooser, opened by Alt+P, has the X focus; once it has closed,
    the window manager gives the main window the keyboard back itself.
    Tintsmith asks nothing of it then: its request could reach the window
    manager after the user's click on another program, and win."""
    open_chooser(app)
    asked_from = time.monotonic()
    app.send(closing_key)
    app.wait_keyboard(f"the main window after {closing_key} closed the chooser", app.main)
    before = app.x.settled_picture("the main window once the chooser has gone", app.main)
    tintsmith_drawn_without_keyboard(app, before)
    app.session.focus_log.catch_up("Tintsmith's requests", app.x)
    asked = app.session.focus_log.requests(asked_from)
    assert app.main not in asked, (
        f"Tintsmith asked for the keyboard after {closing_key} closed the chooser, though the window manager "
        f"gave it back: requests for {[hex(window) for window in asked]}")


@pytest.mark.parametrize("closing_key", CLOSING_KEYS)
def test_click_after_chooser_closed(app, xlogo, closing_key):
    """One click on xlogo, at once after the chooser has closed, hands it the keyboard for good."""
    chooser = open_chooser(app)
    app.send(closing_key)
    closed = app.x.wait_gone(f"the chooser closing on {closing_key}", chooser)
    app.wait_keyboard(f"the main window after {closing_key} closed the chooser", app.main)
    with_keyboard = app.x.picture(app.main)
    app.click((80, 80), window=xlogo)
    app.wait_keyboard(f"xlogo, clicked after {closing_key} closed the chooser", xlogo)
    expect_within_guard(click_landed(app, xlogo, closed), closed, closing_key)
    tintsmith_drawn_without_keyboard(app, with_keyboard)
    assert app.x.has_keyboard(xlogo), (
        f"Tintsmith took the keyboard back from xlogo after {closing_key} closed the chooser: "
        f"{app.x.keyboard_now()}")


@pytest.mark.parametrize("closing_key", CLOSING_KEYS)
def test_click_while_program_stopped(app, xlogo, closing_key):
    """The closing key and the click on xlogo both made while Tintsmith is
    stopped, so that it learns of the click as the chooser closes, well inside
    its guard: xlogo keeps the keyboard, and Right, typed next, goes to xlogo,
    leaving Tintsmith's green bar where it was."""
    chooser = open_chooser(app)
    app.program.stop()
    app.send(closing_key)
    clicked = time.monotonic()
    app.click((80, 80), window=xlogo)
    app.wait_keyboard("xlogo, clicked while Tintsmith is stopped", xlogo)
    landed = click_landed(app, xlogo, clicked)
    app.program.cont()
    closed = app.x.wait_gone(f"the chooser closing on {closing_key}", chooser)
    expect_within_guard(landed, closed, closing_key)
    before = app.x.settled_picture("the main window once the chooser has gone", app.main)
    tintsmith_drawn_without_keyboard(app, before)
    assert app.x.has_keyboard(xlogo), (
        f"Tintsmith took the keyboard back from xlogo after {closing_key} closed the chooser: "
        f"{app.x.keyboard_now()}")
    app.send("Right")
    click_main(app)
    assert app.box_text("Text2") == " 0", "Right, typed to xlogo, left the green bar alone"
