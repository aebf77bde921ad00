# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Takes the README's screenshots from the real windows, frame and all, on
the X desktop that docs/make-screenshots.sh starts (DISPLAY, with openbox,
and TINTSMITH_SESSION_DIR: desktop.sessions), which also chooses the fonts.
Each picture is taken once the window has settled (the same pixels a
moment long) and written by ImageMagick's convert without time stamps, so
that a picture that did not change stays the same file.
Usage: make-screenshots.py TINTSMITH OUTPUT-FOLDER
"""
import os
import pathlib
import subprocess
import sys

from desktop.tintsmith import ABOUT_TITLE, Tintsmith
from desktop.xserver import XSession

# A mix worth looking at, by keyboard: red 255, green 128, then its code.
ORANGE_KEYS = ["alt+r", "End", "alt+g", "End", *["Page_Up"] * 12, *["Left"] * 7, "alt+s"]
ORANGE = (255, 128, 0)


def frame_of(x, window):
    """The window manager's frame around WINDOW: its ancestor that is a child of the root."""
    while True:
        parent = x.window(window).query_tree().parent.id
        if parent == x.root.id:
            return window
        window = parent


def grab(session, window, path):
    x = session.x
    frame = frame_of(x, window)
    pixels = x.settled_picture(f"{path.name}", frame)
    geometry = x.window(frame).get_geometry()
    width, height = geometry.width, geometry.height
    # Xvfb's 24-bit pixels come four bytes each, blue first.
    if geometry.depth != 24 or len(pixels) != width * height * 4:
        raise AssertionError(f"{x.describe(window)}: the frame's {len(pixels)} bytes at depth {geometry.depth} "
                             f"are not {width}x{height} pixels of four bytes")
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
    shot = session.dir / "shot.ppm"
    shot.write_bytes(b"P6\n%d %d\n255\n" % (width, height) + rgb)
    subprocess.run(["convert", shot, "-strip", path], check=True)
    print(path)


def mix_orange(app):
    app.send(*ORANGE_KEYS)
    app.x.wait(f"the swatch showing {ORANGE}", lambda: app.swatch() == ORANGE,
               detail=lambda: f"it shows {app.swatch()}")


def main(tintsmith, folder):
    directory = pathlib.Path(os.environ["TINTSMITH_SESSION_DIR"])
    session = XSession(os.environ["DISPLAY"], directory)
    try:
        app = Tintsmith.start(session, tintsmith, log=directory / "tintsmith.log")
        mix_orange(app)
        grab(session, app.main, folder / "main-window.png")
        app.send("alt+a")
        about = app.wait_window(ABOUT_TITLE)
        app.wait_keyboard("About", about)
        grab(session, about, folder / "about-window.png")
        app.end()

        app = Tintsmith.start(session, tintsmith, env={"QT_SCALE_FACTOR": 2}, log=directory / "tintsmith-2x.log")
        mix_orange(app)
        grab(session, app.main, folder / "main-window-2x.png")
        app.end()
    except AssertionError as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], pathlib.Path(sys.argv[2])))
