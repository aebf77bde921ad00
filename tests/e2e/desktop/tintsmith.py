# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Tintsmith as a user sees it on an X desktop: its windows, where its
controls are, and its boxes read back through the clipboard.

Tintsmith.start(session, path, args=(), env=None, log=None) starts the real
binary on SESSION (an XSession) and returns once its main window is shown,
framed and has the keyboard (.main, an X window id). Then:
  .program                     the Program
  .send(*chords)               keys, each pressed once (desktop.keys)
  .type_text(text)             text typed, a key a character
  .click(point, window=None)   a click on a named point of MAIN_WINDOW (of
                               ABOUT_WINDOW where WINDOW is About's) or on (x, y)
                               of WINDOW's client area
  .move_pointer(point, window=None)  the pointer moved there
  .activate(window)            the window manager asked once to activate it
                               (as a task bar does); returns once it has the keyboard
  .box_text(box)               click on a box of the main window, then Ctrl+A
                               Ctrl+C: the text that reached the clipboard
  .copy(what)                  Ctrl+A Ctrl+C on the focused box: its text
  .wait_window(title)          a window of the program, once shown
  .swatch()                    the colour the swatch shows, as (red, green, blue)
  .wait_keyboard(what, window), .end()
Every input is sent once; before keys, wait for the window that is to get
them to have the keyboard (wait_keyboard), as a user waits to see it.
"""
from . import clipboard, keys
from .processes import Program

# Points of the main window's client area, in logical pixels, each inside the
# control named (the controls' boxes in brackets: x, y, width, height).
MAIN_WINDOW = {
    "hsbRed right arrow": (355, 88),  # hsbRed (56,80 305x17), the arrow at its right end
    "txtColor": (180, 30),  # the swatch (16,16 345x57)
    "txtColor, away from its text": (300, 50),
    "Text3": (110, 185),  # red decimal value, inside Frame1
    "Text2": (110, 209),  # green decimal value
    "Text1": (110, 233),  # blue decimal value
    "Text4": (285, 185),  # red hex pair, inside Frame2
    "Text5": (285, 209),  # green hex pair
    "Text6": (285, 233),  # blue hex pair
    "cmdShowCode": (76, 324),  # SHOW ME CODE (8,312 137x25)
    "Text7": (290, 329),  # HTML code
    "below the rule": (150, 352),  # between the lower rule and the buttons
    "cmdClose": (56, 376),  # Close (8,360 97x33)
    "cmdAbout": (320, 376),  # About (272,360 97x33)
}
ABOUT_WINDOW = {
    "cmdClose": (220, 244),  # About's Close (136,232 169x25)
}
MAIN_TITLE = "Tintsmith!"
ABOUT_TITLE = "About!"
CHOOSER_TITLE = "Color"
# The client areas' sizes, fixed.
MAIN_SIZE = (379, 407)
ABOUT_SIZE = (444, 258)


class Tintsmith:
    def __init__(self, session, path, args=(), env=None, log=None):
        self.session = session
        self.x = session.x
        self.display = session.display
        self.program = Program.start([path, *args], env={**session.env, **(env or {})}, log=log)
        self.main = self.wait_window(MAIN_TITLE)
        self.wait_keyboard("the main window at start", self.main)

    @classmethod
    def start(cls, session, path, args=(), env=None, log=None):
        return cls(session, path, args=args, env=env, log=log)

    def __repr__(self):
        return f"Tintsmith {self.program}"

    def wait_window(self, title):
        return self.x.wait_window(f"a window of Tintsmith titled {title} shown and managed",
                                  pid=self.program.pid, name=title)

    def wait_keyboard(self, what, window):
        self.x.wait_keyboard(what, window)

    def wait_asked_for(self, what, window, since):
        """Waits until the program, after SINCE (time.monotonic()), has asked the window manager for the
        keyboard for WINDOW: Qt does so for a window it shows once it has read that the window is mapped,
        and a program busy until then asks late, over whatever the user did meanwhile."""
        self.x.wait(f"{what}: Tintsmith asking for the keyboard for {self.x.describe(window)}, having read it shown",
                    lambda: window in self.session.focus_log.requests(since))

    def send(self, *chords):
        keys.send(self.display, *chords)

    def type_text(self, text):
        keys.type_text(self.display, text)

    def place(self, point, window=None):
        """(window, x, y) for a named point or an (x, y) of WINDOW, the main window by default."""
        window = window or self.main
        if isinstance(point, str):
            point = (MAIN_WINDOW if window == self.main else ABOUT_WINDOW)[point]
        return (window, *point)

    def click(self, point, window=None):
        keys.click(self.display, *self.place(point, window))

    def move_pointer(self, point, window=None):
        keys.move_pointer(self.display, *self.place(point, window))

    def activate(self, window):
        keys.activate(self.display, window)
        self.wait_keyboard(f"{self.x.describe(window)}, activated", window)

    def copy(self, what):
        return clipboard.copied(self.display, what, lambda: self.send("ctrl+a", "ctrl+c"))

    def box_text(self, box):
        """Clicks BOX of the main window, which must have the keyboard, and copies its text."""
        self.x.wait_keyboard(f"the main window, before {box} is clicked", self.main)

        def click_and_copy():
            self.click(box)
            self.send("ctrl+a", "ctrl+c")

        return clipboard.copied(self.display, f"a copy of {box}'s text", click_and_copy)

    def swatch(self):
        return self.x.rgb(self.main, *MAIN_WINDOW["txtColor, away from its text"])

    def wait_exit(self, what):
        return self.program.wait_exit(what)

    def end(self):
        self.program.end()

    def diagnostics(self, since):
        return [(f"what {self.program} wrote", self.program.log_tail())]
