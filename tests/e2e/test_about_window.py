# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The About window beside the main window, on the real binary under a real
X server and window manager: one copy at most, and the program ends only
when neither window is left, whichever closes last."""
from desktop.tintsmith import ABOUT_TITLE, MAIN_TITLE


def about_windows(app):
    return [window for window in app.x.find_windows(pid=app.program.pid, name=ABOUT_TITLE)
            if app.x.viewable(window)]


def open_about(app):
    app.send("alt+a")
    about = app.wait_window(ABOUT_TITLE)
    app.wait_keyboard("About, opened by Alt+A", about)
    return about


def test_main_window_closed_first(tintsmith):
    app = tintsmith()
    about = open_about(app)
    app.x.wait("About's client area at 151,114, 444x258",
               lambda: app.x.client_geometry(about) == (151, 114, 444, 258),
               detail=lambda: f"it is at {app.x.client_geometry(about)}")
    app.send("Escape")
    # The program answers a copy only after it has handled every key sent
    # before, so what Escape did shows by then.
    app.activate(app.main)
    app.box_text("Text1")
    assert about_windows(app) == [about], "Escape does not close About"
    app.click("cmdAbout")
    app.wait_keyboard("About, after a second press of About", about)
    assert about_windows(app) == [about], "one About window after a second press"
    app.activate(app.main)
    app.send("alt+c")
    app.x.wait_gone("the main window closing on Alt+C", app.main)
    assert app.program.running, "the program runs on with the About window"
    # The window manager hands the keyboard to the window that is left.
    app.wait_keyboard("About, once the main window has gone", about)
    app.send("Return")
    assert app.wait_exit("closing About last ending the program") == 0


def test_about_closed_first(tintsmith):
    app = tintsmith()
    about = open_about(app)
    # The window manager's close (Alt+F4, the close box's path).
    app.send("alt+F4")
    app.x.wait_gone("About closing on Alt+F4", about)
    app.wait_keyboard("the main window, once About has gone", app.main)
    app.box_text("Text1")
    assert app.program.running, "the program runs on with the main window"
    assert app.x.find_windows(pid=app.program.pid, name=MAIN_TITLE) == [app.main]
    app.send("alt+c")
    assert app.wait_exit("closing the main window last ending the program") == 0
