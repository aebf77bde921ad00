# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The X clipboard (xclip), by which the tests read the program's boxes:
the test puts a marker on it, the program's Ctrl+C replaces it, and what
comes instead is the box's text, never an earlier copy.

offer(display, marker=None)   puts MARKER (or a fresh one) on the clipboard,
                              returns it once the clipboard holds it (xclip
                              returns before the process it forks has it)
text(display)                 what the clipboard holds, or None with no owner
copied(display, what, send)   offers a marker, calls send() (the keys that
                              copy, sent once) and returns the text that
                              replaced the marker; fails naming WHAT when
                              nothing did within the patience
"""
import random
import subprocess

from .patience import wait_for
from .processes import environment


def text(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=environment({"DISPLAY": display}),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def offer(display, marker=None):
    marker = marker or f"tintsmith test marker {random.randrange(10**9)}"
    # In the foreground (-quiet) xclip stays the test's child; it serves the
    # marker until a copy takes the clipboard from it, and then ends.
    server = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                              env=environment({"DISPLAY": display}), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    server.stdin.write(marker.encode())
    server.stdin.close()
    wait_for("the marker on the clipboard", lambda: text(display) == marker)
    return marker


def copied(display, what, send):
    marker = offer(display)
    send()

    def replaced():
        now = text(display)
        return now if now not in (None, marker) else None

    return wait_for(what, replaced, detail=lambda: f"the clipboard still holds [{text(display)}]")
