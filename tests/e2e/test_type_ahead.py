# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Keys typed ahead on the real binary under a real X server and openbox:
the program is held stopped (SIGSTOP) while the keys go in with no delay
between them, so that they all wait for it together, as when it is busy for
a moment; then it goes on (SIGCONT). Each row starts Tintsmith afresh, sets
it up by ordinary input, types its keys ahead and checks the state they
must leave, read through the clipboard, the window list or the exit status.
The program handles the keys in the order they were typed, access keys
among them: an access key presses its button at once."""
import pytest

from desktop import clipboard, keys
from desktop.compositors import kwin_x11_session  # noqa: F401 (a fixture)
from desktop.tintsmith import ABOUT_TITLE, CHOOSER_TITLE

# The session fixture of each window manager (-k openbox, -k kwin).
WINDOW_MANAGERS = {"openbox": "openbox_session", "kwin": "kwin_x11_session"}


@pytest.fixture(scope="module", params=list(WINDOW_MANAGERS))
def desktop(request):
    return request.getfixturevalue(WINDOW_MANAGERS[request.param])


# Set-ups, by ordinary input; at start the focus is on hsbRed.

def start_state(app):
    pass


def code_shown_then_red_bar(app):
    """Red at 255, its code shown, the focus back on hsbRed."""
    app.send("End", "alt+s")
    assert app.box_text("Text7") == "FF0000", "the HTML code shown"
    app.send("alt+r")


def swatch_typed_then_red_bar(app):
    """The swatch txtColor holds typed text, the focus back on hsbRed."""
    app.click("txtColor")
    app.type_text("xyz")
    assert app.copy("a copy of the swatch's text") == "xyz", "the swatch holds the typed text"
    app.send("alt+r")


def focus_on_close(app):
    """From hsbRed, Tab three times reaches Close (cmdClose)."""
    app.send("alt+r", "Tab", "Tab", "Tab")


# Checks of what the keys left, once the program has gone on. Each waits for
# an effect to show; what a row must not do (end the program, close a window)
# would make a later wait fail, saying what never came.

def clipboard_holds(expected):
    def check(app, marker):
        def copied():
            text = clipboard.text(app.display)
            return text if text not in (None, marker) else None

        assert app.x.wait("a copy replacing the marker on the clipboard", copied) == expected
    return check


def swatch_replaced(app, marker):
    assert app.copy("a copy of the swatch's text") == "abc", "typing after Tab replaces the swatch's text"


def chooser_open_then_program_goes_on(app, marker):
    """Alt+C, arriving while the chooser is open, is the chooser's: the
    chooser stays open over the main window, and after Escape the main
    window takes keys again."""
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    assert app.x.viewable(app.main), "the main window under the chooser"
    stacking = app.x.stacking()
    assert stacking.index(chooser) > stacking.index(app.main), "the chooser above the main window"
    app.send("Escape")
    app.x.wait_gone("the chooser closing on Escape", chooser)
    app.wait_keyboard("the main window, once the chooser has closed", app.main)
    app.send("alt+c")
    assert app.wait_exit("Alt+C ending the program") == 0


def program_ends(app, marker):
    """Alt+C ends the program, and Alt+P after it opens nothing."""
    assert app.wait_exit("Alt+C ending the program") == 0
    app.x.wait("no window of the program left", lambda: not app.x.find_windows(pid=app.program.pid),
               detail=app.x.windows_now)


def code_of_black_then_red_one(app, marker):
    """The code was made before Right moved red."""
    assert app.box_text("Text7") == "000000"
    assert app.box_text("Text3") == " 1"


def code_copied(app, marker):
    """Shift+Tab three times from hsbRed goes back round to Text7, which
    holds the code by then: Ctrl+C copies it."""
    clipboard_holds("000000")(app, marker)
    assert app.box_text("Text7") == "000000", "the code Text7 shows"


def chooser_open_keys_after_it_lost(app, marker):
    """Right and Return were typed into the main window, which the chooser
    blocks once Alt+P has opened it: Qt drops them there, before the chooser
    has the keyboard. Right moves no bar and Return chooses nothing; the
    chooser stays open over the main window, and after Escape the main
    window takes keys again, its bars where they were."""
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    assert app.x.viewable(chooser), "the chooser still open"
    app.send("Escape")
    app.x.wait_gone("the chooser closing on Escape", chooser)
    app.wait_keyboard("the main window, once the chooser has closed", app.main)
    assert app.box_text("Text3") == " 0", "Right moved no bar"
    assert app.box_text("Text1") == " 0", "Right moved no bar"
    assert app.swatch() == (0, 0, 0), "no colour chosen"


def about_open_main_closed(app, marker):
    """Both keys reach the main window, which had the keyboard as they were
    typed: Alt+A opens About, and Alt+C then presses the main window's Close.
    The program goes on with About, whose Close then ends it."""
    about = app.wait_window(ABOUT_TITLE)
    app.x.wait_gone("the main window closed by Alt+C", app.main)
    assert app.program.running, "the program runs on with About"
    app.wait_keyboard("About, once the main window has gone", about)
    app.send("alt+c")
    assert app.wait_exit("Alt+C in About ending the program") == 0


def space_in_chooser(app, marker):
    """Space, typed after Alt+P, is the chooser's, not Close's, which had
    the focus: the program goes on, the chooser open with the keyboard (Space
    on its selected swatch changes nothing); Escape then closes it, and the
    main window takes keys again."""
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    app.send("Escape")
    app.x.wait_gone("the chooser closing on Escape", chooser)
    app.wait_keyboard("the main window, once the chooser has closed", app.main)
    assert app.box_text("Text3") == " 0", "no colour chosen"
    app.send("alt+c")
    assert app.wait_exit("Alt+C ending the program") == 0


TAB = ["Tab"] * 12


@pytest.mark.parametrize("setup, chords, check", [
    pytest.param(code_shown_then_red_bar, TAB + ["ctrl+c"], clipboard_holds("FF0000"), id="Tab x12 Ctrl+C"),
    pytest.param(code_shown_then_red_bar, ["shift+Tab"] * 3 + ["ctrl+c"], clipboard_holds("FF0000"),
                 id="Shift+Tab x3 Ctrl+C"),
    pytest.param(swatch_typed_then_red_bar, ["Tab"] * 4 + ["a", "b", "c"], swatch_replaced, id="Tab x4 abc"),
    pytest.param(start_state, ["alt+p", "alt+c"], chooser_open_then_program_goes_on, id="Alt+P Alt+C"),
    pytest.param(start_state, ["alt+c", "alt+p"], program_ends, id="Alt+C Alt+P"),
    pytest.param(start_state, ["alt+s", "Right"], code_of_black_then_red_one, id="Alt+S Right"),
    pytest.param(start_state, ["alt+s"] + ["shift+Tab"] * 3 + ["ctrl+c"], code_copied, id="Alt+S Shift+Tab x3 Ctrl+C"),
    pytest.param(start_state, ["alt+p", "Right", "Return"], chooser_open_keys_after_it_lost,
                 id="Alt+P Right Return"),
    pytest.param(start_state, ["alt+a", "alt+c"], about_open_main_closed, id="Alt+A Alt+C"),
    pytest.param(focus_on_close, ["alt+p", "space"], space_in_chooser, id="Close focused, Alt+P Space"),
])
def test_keys_typed_ahead(tintsmith, setup, chords, check):
    app = tintsmith()
    setup(app)
    marker = clipboard.offer(app.display)
    keys.type_ahead(app.program, app.display, *chords)
    check(app, marker)
