#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Keys and pointer through mutter's remote-desktop interface, as a user's own
devices would send them: the compositor decides where they go. Reads one
command a line from stdin and prints "done" once mutter has taken it, after
"ready" at its start:
  keys alt+a          press the keys in turn, release them in reverse
  move X Y            pointer to X,Y of the screen (logical pixels)
  click               left button pressed and released
The session lives as long as this process: mutter ends it when its caller
leaves the bus."""
import os
import sys
import time

import dbus

KEYSYMS = {"alt": 0xFFE9, "shift": 0xFFE1, "ctrl": 0xFFE3, "escape": 0xFF1B, "return": 0xFF0D,
           "right": 0xFF53, "left": 0xFF51, "up": 0xFF52, "down": 0xFF54, "tab": 0xFF09}
BTN_LEFT = 0x110
# How long a key or button stays down, as a user's finger holds it: sent at
# once, press and release can reach Xwayland's clients out of order.
HOLD_SECONDS = 0.03


def keysym(name):
    return KEYSYMS.get(name.lower(), ord(name) if len(name) == 1 else None)


def main():
    bus = dbus.SessionBus()
    # mutter may manage windows before it offers remote input.
    deadline = time.monotonic() + float(os.environ.get("TINTSMITH_PATIENCE_SECONDS", "30"))
    while not bus.name_has_owner("org.gnome.Mutter.RemoteDesktop"):
        if time.monotonic() > deadline:
            sys.exit("mutter_input: mutter offered no remote input in time")
        time.sleep(0.05)
    desktop = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    path = dbus.Interface(desktop, "org.gnome.Mutter.RemoteDesktop").CreateSession()
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()
    # The first key creates the virtual keyboard; Shift alone does nothing.
    session.NotifyKeyboardKeysym(dbus.UInt32(KEYSYMS["shift"]), True)
    session.NotifyKeyboardKeysym(dbus.UInt32(KEYSYMS["shift"]), False)
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "keys":
            syms = [keysym(name) for name in words[1].split("+")]
            if None in syms:
                sys.exit(f"mutter_input: unknown key in {words[1]}")
            for sym in syms:
                session.NotifyKeyboardKeysym(dbus.UInt32(sym), True)
                time.sleep(HOLD_SECONDS)
            for sym in reversed(syms):
                session.NotifyKeyboardKeysym(dbus.UInt32(sym), False)
        elif words[0] == "move":
            # Relative motion stops at the screen's edge: far up and left
            # is 0,0, from where the point is reached whatever came before.
            session.NotifyPointerMotionRelative(-100000.0, -100000.0)
            session.NotifyPointerMotionRelative(float(words[1]), float(words[2]))
        elif words[0] == "click":
            session.NotifyPointerButton(BTN_LEFT, True)
            time.sleep(HOLD_SECONDS)
            session.NotifyPointerButton(BTN_LEFT, False)
        else:
            sys.exit(f"mutter_input: unknown command {words[0]}")
        print("done", flush=True)


if __name__ == "__main__":
    main()
