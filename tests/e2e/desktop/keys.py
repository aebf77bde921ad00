# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Keys and clicks sent through the X server, as a user's keyboard and mouse
make them (xdotool, over XTEST). DISPLAY is the X display's name (":N").

send(display, *chords)            each chord (alt+p, ctrl+c, Tab) pressed once,
                                  to the window that has the keyboard
type_text(display, text)          the text typed, a key a character
click(display, window, x, y)      one left click at a point of WINDOW's client area
move_pointer(display, window, x, y)
activate(display, window)         the window manager asked to activate WINDOW
                                  (_NET_ACTIVE_WINDOW), as a task bar asks
move_window(display, window, x, y)
minimize(display, window)         the window manager asked to move or minimize
                                  WINDOW, as a user's drag or minimize button does
type_ahead(program, display, *chords)
                                  the chords typed while PROGRAM is stopped, with
                                  no delay between them, so that they wait in its
                                  connection and reach it together once it goes on

Each function returns once the X server has taken the input: the program
then gets it before any input sent after it. None sends anything twice.
"""
import subprocess

from .processes import environment


def _xdotool(display, *words):
    subprocess.run(["xdotool", *words], env=environment({"DISPLAY": display}), check=True)


def send(display, *chords):
    _xdotool(display, "key", *chords)


def type_text(display, text):
    _xdotool(display, "type", text)


def click(display, window, x, y):
    _xdotool(display, "mousemove", "--window", str(window), str(x), str(y), "click", "1")


def move_pointer(display, window, x, y):
    """The pointer to X, Y of WINDOW's client area, or of the screen where WINDOW is None."""
    target = [] if window is None else ["--window", str(window)]
    _xdotool(display, "mousemove", *target, str(x), str(y))


def activate(display, window):
    _xdotool(display, "windowactivate", str(window))


def move_window(display, window, x, y):
    _xdotool(display, "windowmove", str(window), str(x), str(y))


def minimize(display, window):
    _xdotool(display, "windowminimize", str(window))


def type_ahead(program, display, *chords):
    program.stop()
    try:
        _xdotool(display, "key", "--delay", "0", *chords)
    finally:
        program.cont()
