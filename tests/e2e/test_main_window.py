# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The real binary on a real X server with a window manager, driven by mouse
and keyboard, its texts read back by copying them."""
import pytest

from desktop.tintsmith import CHOOSER_TITLE


def test_client_area_placed_and_sized(tintsmith):
    app = tintsmith()
    app.x.wait("the client area at 184,36, 379x407",
               lambda: app.x.client_geometry(app.main) == (184, 36, 379, 407),
               detail=lambda: f"it is at {app.x.client_geometry(app.main)}")


def test_clicks_and_keys_show_the_code(tintsmith):
    app = tintsmith()
    app.click("hsbRed right arrow")
    app.click("cmdShowCode")
    assert app.box_text("Text7") == "010000", "HTML code after one right-arrow click"
    assert app.box_text("Text3") == " 1", "red decimal text"
    # Keyboard only: Alt+G focuses the green bar, End takes it to 255, Alt+S shows the code.
    app.send("alt+g", "End", "alt+s")
    assert app.box_text("Text7") == "01FF00", "HTML code after Alt+G End Alt+S"
    assert app.box_text("Text5") == "FF", "green hex pair"


def test_swatch_keeps_typed_text(tintsmith):
    app = tintsmith()
    app.click("txtColor")
    app.type_text("typed")
    assert app.copy("a copy of the swatch's text") == "typed"


def test_colour_chooser_by_keyboard(tintsmith):
    app = tintsmith()
    # From black up five rows to 255,128,128, then Enter.
    app.send("alt+p")
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    app.send("Up", "Up", "Up", "Up", "Up", "Return")
    app.x.wait_gone("the chooser closing on Return", chooser)
    assert app.box_text("Text4") == "FF", "the palette colour moves red"
    assert app.box_text("Text1") == " 128", "the palette colour moves blue"
    # Cancel leaves the mix as it is.
    app.send("alt+p")
    chooser = app.wait_window(CHOOSER_TITLE)
    app.wait_keyboard("the chooser", chooser)
    app.send("Down", "Escape")
    app.x.wait_gone("the chooser closing on Escape", chooser)
    assert app.box_text("Text1") == " 128", "Escape keeps blue"


# The window manager's close (Alt+F4, the close box's path) and Close's access key.
@pytest.mark.parametrize("chord", ["alt+F4", "alt+c"])
def test_closing_ends_the_program(tintsmith, chord):
    app = tintsmith()
    app.send(chord)
    assert app.wait_exit(f"{chord} ending the program") == 0
