# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The real binary under KWin, the KDE Plasma window manager, on Wayland and
on X11 (-k wayland, -k x11), checked from KWin's side: the windows' fixed
sizes, the actions KWin offers on them and the launcher entry it ties them
to; About brought back from minimized by a click and by Alt+A; the colour
chooser keeping the keyboard when the main window is clicked or About
closes; the program ending with its last window. Each key is sent once,
after the window that is to take it has the keyboard as the program sees
it."""
import configparser
import os
import pathlib

import pytest

from desktop.compositors import KINDS, KWinTintsmith, start_kwin
from desktop.tintsmith import ABOUT_TITLE, CHOOSER_TITLE, MAIN_TITLE

# Points in the windows' client areas, in logical pixels.
EMPTY_STRIP = (150, 352)  # between the lower rule and the buttons, where About never covers it
ABOUT_EDGE = (10, 100)  # About's left edge, where the main window never covers it
ENTRY_NAME = "org.example.Tintsmith"


@pytest.fixture(scope="module", params=KINDS)
def desktop(request, tmp_path_factory):
    build_dir = pathlib.Path(request.config.getoption("--build-dir"))
    # CMake names the fake-input client, or why it was not built.
    fake_input = os.environ.get("TINTSMITH_FAKEINPUT", str(build_dir / "tests/e2e/fakeinput/fakeinput"))
    with pytest.MonkeyPatch.context() as monkeypatch:
        session = start_kwin(tmp_path_factory.mktemp(f"kwin-{request.param}"), request.param, build_dir,
                             fake_input, monkeypatch)
        session.tintsmith_class = KWinTintsmith
        yield session
        session.close()


def launcher_tie(session):
    """What ties the windows to the launcher entry: on Wayland the app_id, which KWin takes as the entry's
    name; on X11 the window class, which the entry names, or else is the entry's own name."""
    if session.kind == "wayland":
        return {"desktopFileName": ENTRY_NAME}
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(session.share / "applications" / f"{ENTRY_NAME}.desktop")
    return {"resourceClass": entry["Desktop Entry"].get("StartupWMClass", ENTRY_NAME)}


def expect_facts(app, title, expected):
    facts = app.facts(title)
    assert {name: facts.get(name) for name in expected} == expected, f"what KWin says of {title}"


def open_about(app):
    app.send("alt+a")
    app.wait_window(ABOUT_TITLE)
    app.wait_keyboard("About, opened by Alt+A", ABOUT_TITLE)


def test_main_window_as_kwin_sees_it(tintsmith, desktop):
    app = tintsmith()
    expect_facts(app, MAIN_TITLE, {"size": "379x407", "minSize": "379x407", "maxSize": "379x407",
                                   "resizeable": "false", "minimizable": "true", "maximizable": "false",
                                   "closeable": "true", **launcher_tie(desktop)})


def test_about_as_kwin_sees_it(tintsmith, desktop):
    app = tintsmith()
    open_about(app)
    expect_facts(app, ABOUT_TITLE, {"size": "444x258", "minSize": "444x258", "maxSize": "444x258",
                                    "resizeable": "false", "maximizable": "false", "closeable": "true",
                                    **launcher_tie(desktop)})
    # KWin offers to minimize every window, one that asks for no minimize button too.
    print(f"info About minimizable by KWin: {app.facts(ABOUT_TITLE).get('minimizable')}")
    app.hold_click(MAIN_TITLE, "cmdAbout")
    app.wait_active(ABOUT_TITLE)
    assert sorted(app.titles()) == [ABOUT_TITLE, MAIN_TITLE], "one About window after a second press"


@pytest.mark.parametrize("way", ["click", "key"])
def test_about_back_from_minimized(tintsmith, desktop, way):
    app = tintsmith()
    open_about(app)
    desktop.minimize(ABOUT_TITLE)
    if way == "click":
        app.hold_click(MAIN_TITLE, "cmdAbout")
    else:
        app.click(MAIN_TITLE, EMPTY_STRIP)
        app.wait_keyboard("the main window, clicked", MAIN_TITLE)
        app.send("alt+a")
    app.wait_keyboard(f"About, back from minimized by a {way}", ABOUT_TITLE)
    assert app.facts(ABOUT_TITLE).get("minimized") == "false", f"About back from minimized by a {way}"


# The chooser takes the keyboard back after a click on the main window behind
# it: Escape cancels, arrows and Enter choose (from black up five rows to
# 255,128,128). KWin on Wayland then shows the chooser active again; kwin_x11
# (5.27 and 6.3) leaves the main window shown active, and the keys still
# reach the chooser, which has the X focus.
@pytest.mark.parametrize("keys, code", [(("Escape",), None), (("Up",) * 5 + ("Return",), "FF8080")])
def test_chooser_keeps_the_keyboard_after_a_click(tintsmith, desktop, keys, code):
    app = tintsmith()
    app.send("alt+p")
    app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser, opened by Alt+P", CHOOSER_TITLE)
    app.click(MAIN_TITLE, EMPTY_STRIP)
    chooser_has_keyboard(app, desktop, "the chooser, after a click on the main window", x11_holder=MAIN_TITLE)
    app.send(*keys)
    app.wait_closed(f"{' '.join(keys)} after a click on the main window closing the chooser", CHOOSER_TITLE)
    app.wait_keyboard("the main window, the chooser closed", MAIN_TITLE)
    if code:
        app.show_code()
        assert app.box_text("Text7") == code, "HTML code of the chosen colour"


def test_alt_p_again_once_the_chooser_has_closed(tintsmith):
    """Alt+P, sent once the chooser has closed and the main window has the keyboard back, opens it again."""
    app = tintsmith()
    for turn in ("first", "again"):
        app.send("alt+p")
        app.wait_window(CHOOSER_TITLE)
        app.wait_keyboard(f"the chooser, opened by Alt+P {turn}", CHOOSER_TITLE)
        app.send("Escape")
        app.wait_closed("Escape closing the chooser", CHOOSER_TITLE)
        app.wait_keyboard("the main window, the chooser closed", MAIN_TITLE)


def chooser_has_keyboard(app, desktop, what, x11_holder=CHOOSER_TITLE):
    """Waits until the chooser has the keyboard: on X11, where kwin_x11 leaves the X focus on the main window
    after a click there, until that window has it, from which Qt hands the keys to the chooser."""
    app.wait_keyboard(what, CHOOSER_TITLE if desktop.kind == "wayland" else x11_holder)


def test_chooser_gets_the_keyboard_back_when_about_closes(tintsmith, desktop):
    app = tintsmith()
    open_about(app)
    app.click(MAIN_TITLE, EMPTY_STRIP)
    app.wait_keyboard("the main window, clicked", MAIN_TITLE)
    app.send("alt+p")
    app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser, opened by Alt+P", CHOOSER_TITLE)
    app.hold_click(ABOUT_TITLE, ABOUT_EDGE)
    app.click(ABOUT_TITLE, "cmdClose")
    app.wait_closed("About closed beside the chooser", ABOUT_TITLE)
    chooser_has_keyboard(app, desktop, "the chooser, About closed")
    app.send("Escape")
    app.wait_closed("Escape after About closed closing the chooser", CHOOSER_TITLE)


def test_about_closed_last_ends_the_program(tintsmith):
    app = tintsmith()
    open_about(app)
    app.click(MAIN_TITLE, EMPTY_STRIP)
    app.wait_keyboard("the main window, clicked", MAIN_TITLE)
    app.send("alt+c")
    app.program.wait("the main window gone, About left", lambda: app.titles() == [ABOUT_TITLE])
    app.wait_keyboard("About, the last window", ABOUT_TITLE)
    app.send("Return")  # About's Close
    assert app.wait_exit("closing About last ending the program") == 0
    assert app.session.titles(app.program.pid) == [], "no window of the program left"
