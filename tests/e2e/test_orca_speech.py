# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""What the Orca screen reader says while Tintsmith is used from the
keyboard: the real binary under a private X server and window manager, with
the session's D-Bus bus, the AT-SPI bus and Orca. Every step waits for what
Orca says to it and is closed by a sentinel key (desktop.orca), so that the
"not said" checks see all of it; the whole transcript is printed should a
step fail. The checks match a control's name and value, not the role words
that change between Orca's releases, and ask for a swatch's channels, which
Orca says after a pause and drops when it falls behind, by Where Am I.

The run has its own deadline (TINTSMITH_RUN_SECONDS, which CMake sets inside
CTest's timeout). Orca runs in the test's own PID namespace, on its own
buses and with its own speech server, so an Orca the user runs neither
stops it from starting nor speaks over it."""
import os
import re
import time

import pytest

from desktop import clipboard
from desktop.orca import start_orca
from desktop.tintsmith import Tintsmith

RUN_DEADLINE = time.monotonic() + int(os.environ.get("TINTSMITH_RUN_SECONDS", "100"))

# What a user must hear of a control: its name, and after it the role's words,
# which differ between Orca's releases ("push button" and "button"; "scroll
# bar" and "horizontal scroll bar"; a window's "frame" said by Orca 43 and no
# longer by 51), and its value; Orca 48 and later give a bar's value also as
# a percentage, and end a window's or a panel's title with no full stop.
PERCENT = "( [0-9]+ percent)?"
PUSH_BUTTON = "(push )?button"
# Orca's echo of Tab, which it may say after the box that Tab reached when it falls behind.
LATE_TAB = "tab *"


def named(name, value=None):
    return f"{name}( [^/]*)?" + (f" {value}{PERCENT}" if value is not None else "") + r"\.?"


def read_whole(name, text):
    """A read-only box reached by Tab: its name, then its whole text, perhaps said selected."""
    return rf"{named(name)} / *{text.lstrip(' ')}( selected)?\.?( / selected\.?)?( / {LATE_TAB})?$"


@pytest.fixture(scope="module")
def desktop(request):
    return request.getfixturevalue("atspi_session")


class Listening:
    """Tintsmith on the desktop with Orca listening; checks on each step."""

    def __init__(self, desktop, tintsmith_path):
        self.orca = start_orca(desktop, RUN_DEADLINE)
        print("ok   Orca started")
        self.app = Tintsmith.start(desktop, tintsmith_path, log=desktop.dir / "tintsmith-orca.log")

    def said(self, what, pattern):
        return self.orca.expect_said(self.app.send, what, pattern)

    def press(self, key, what, pattern):
        return self.orca.press_and_expect(self.app.send, key, what, pattern)

    def not_in_step(self, what, pattern):
        assert not re.search(pattern, self.orca.step), f"{what}: Orca said [{self.orca.step}]"

    def count_in_step(self, what, text, count):
        said = self.orca.step.count(text)
        assert said == count, f'{what}: Orca said "{text}" {said} times, not {count}: [{self.orca.step}]'

    def only_whole_text(self, what, pattern, text):
        """Every utterance of the step after the first that matches PATTERN is
        TEXT whole, perhaps with "selected" after it, or "selected" alone: Orca
        reads a box reached by Tab whole, and may then say that its text is
        selected, but never reads a part of it (" " for " 0", "0 selected" for "00")."""
        text = text.removeprefix(" ")
        after = False
        for utterance in self.orca.step.split(" / "):
            if not after:
                after = bool(re.search(pattern, utterance))
                continue
            utterance = utterance.removeprefix(" ").removesuffix(".")
            if utterance in ("", text, f"{text} selected", "selected") or re.fullmatch(LATE_TAB, utterance):
                continue
            raise AssertionError(f"{what}: Orca said [{utterance}] of [{text}]: [{self.orca.step}]")

    def diagnostics(self, since):
        return [("what Orca said", self.orca.transcript())]


@pytest.fixture(scope="module")
def listening(desktop, tintsmith_path):
    listening = Listening(desktop, tintsmith_path)
    yield listening
    listening.app.end()
    listening.orca.program.end()


# The read-only boxes and the button between them, in tab order after the
# swatch, with the text each holds at start (None: a button).
BOXES = [
    ("Blue decimal value", " 0"), ("Green decimal value", " 0"), ("Red decimal value", " 0"),
    ("SHOW ME CODE", None),
    ("Red hex pair", "00"), ("Green hex pair", "00"), ("Blue hex pair", "00"), ("HTML code", ""),
]


def test_tab_tour(listening):
    """The main window by its title, then each control in the window's tab order."""
    said = listening
    said.said("the main window by its title, its first control the red bar", f"Tintsmith!.* / {named('Red', '0')}")
    said.press("Tab", "Tab to Green", named("Green", "0"))
    said.press("Tab", "Tab to Blue", named("Blue", "0"))
    said.press("Tab", "Tab to Close", named("Close"))
    said.press("Tab", "the swatch: its name, its colour's code", f"{named('Mixed colour')}.*000000")
    for name, text in BOXES:
        if text is None:
            said.press("Tab", f"Tab to {name}", named(name))
            continue
        if text:
            said.press("Tab", f"{name}: read only, its whole text", read_whole(name, text))
            said.only_whole_text(f"{name}: no fragment of its text", f"^{named(name)}$", text)
        else:
            said.press("Tab", f"{name}: read only, empty", f"{named(name)}( / {LATE_TAB})?$")
        said.not_in_step(f"{name}: nothing unselected", "unselected|not selected")
    said.press("Tab", "Tab to Color Palette", named("Color Palette"))
    said.press("Tab", "Tab to About", named("About"))


def test_show_me_code_by_access_key(listening):
    """SHOW ME CODE by its access key: the code is spoken, the focus stays put, and so on each press."""
    said = listening
    said.press("alt+r", "Alt+R to the red bar", named("Red", "0"))
    said.press("End", "End: red at 255", "255")
    said.not_in_step("no code before SHOW ME CODE", "FF0000")
    said.press("alt+s", "Alt+S speaks the code", "FF0000")
    said.not_in_step("the focus stays on the red bar", f"SHOW ME CODE|{PUSH_BUTTON}")
    said.press("alt+s", "Alt+S again speaks it again", "FF0000")


def test_code_read_whole_and_copied(listening):
    """Back to the code by Shift+Tab: read whole, and Ctrl+C copies it."""
    said = listening
    said.press("shift+Tab", "Shift+Tab to About", named("About"))
    said.press("shift+Tab", "Shift+Tab to Color Palette", named("Color Palette"))
    said.press("shift+Tab", "Shift+Tab to the code: read whole", read_whole("HTML code", "FF0000"))
    said.only_whole_text("the code: no fragment of it", f"^{named('HTML code')}$", "FF0000")
    copied = clipboard.copied(said.app.display, "Ctrl+C copying the code", lambda: said.app.send("ctrl+c"))
    assert copied == "FF0000", "Ctrl+C after Tab copies the code"


def test_chooser_swatches(listening):
    """The chooser: its swatches are one choice among many, each named once
    and said selected once as it is reached. A swatch's channels are its
    description, asked for by Where Am I (the keypad's Enter), to which Orca
    says the swatch's name, state and description at once."""
    said = listening

    def channels(code, text):
        said.press("KP_Enter", f"Where Am I: {code} selected, {text}", f"{code}.*selected.*{text}")

    said.press("alt+p", "the chooser opens on its selected swatch", f"(^| / ){named('Color')} / .*000000.*selected")
    said.count_in_step("the selected swatch named once", "000000", 1)
    chooser = said.app.wait_window("Color")
    said.app.wait_keyboard("the chooser", chooser)
    channels("000000", "red 0, green 0, blue 0")
    chooser_start = said.orca.heard
    for code, left, text in (("808000", "000000", "red 128, green 128, blue 0"),
                             ("808040", "808000", "red 128, green 128, blue 64")):
        said.press("Right", f"Right: the swatch {code} reached, selected", f"{code}.*selected")
        said.not_in_step("Right: nothing of the swatch left", f"{left}|not selected|not checked|check box")
        said.count_in_step("Right: the swatch named once", code, 1)
        said.count_in_step("Right: selected said once", "selected", 1)
        channels(code, text)
    said.press("Escape", "Escape: back in the main window, on the code",
               rf"Tintsmith!.*{named('HTML code')} / FF0000( selected)?\.?( / selected\.?)?$")
    said.orca.step = "/".join(said.orca.spoken()[chooser_start:said.orca.heard])
    said.not_in_step("no swatch was ever unselected aloud", "not selected|not checked|unselected")
    said.app.wait_keyboard("the main window, once the chooser has closed", said.app.main)


def test_about_read_out(listening):
    """About: its title, then its texts in reading order."""
    listening.press("alt+a", "About is read out as it opens",
                    r"About!.*Tintsmith is a simple program to get the HEX value used in HTML pages\..*"
                    r"dramatic effect to your HTML page!.*Please support Donation-ware!!.*"
                    r"If Tintsmith saves you time, please send a donation.*"
                    r"Send problems and suggestions by e-mail to tintsmith@example\.org.*may cause\..*"
                    + named("Close"))
