# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The compositor sessions: mutter (GNOME) and KWin (KDE Plasma), each on
Wayland and on X11, headless, with their logs kept for a failure. Each runs on
the bus run.sh gives the test (dbus-run-session), with a runtime folder,
settings and display of the test's own, so that tests run side by side.

start_mutter(directory, kind) -> MutterSession, kind "wayland" or "x11".
  GNOME on Wayland is mutter as the Wayland compositor (WAYLAND_DEBUG=server
  in its log) with Xwayland beside it, on which the program runs, as GNOME
  runs it; GNOME on X11 is mutter as the window manager of an Xvfb. Either is
  an XSession (desktop.xserver) on the program's X display. Keys, and on
  Wayland the pointer too, go in through mutter's remote-desktop interface,
  so mutter decides where they land, as it does a user's:
    .send(*chords)          each chord pressed once (alt+a, Return)
    .click(window, x, y)    one left click at a point of WINDOW's client area
  MutterTintsmith is desktop.tintsmith.Tintsmith with its keys and clicks sent
  so (a session's .tintsmith_class, which conftest's tintsmith fixture starts).

start_kwin(directory, kind, build_dir, fake_input=None) -> KWinSession. The
  program is installed from BUILD_DIR into a prefix of the test's own, so that
  KWin finds its launcher entry and icon. On Wayland KWin is the compositor
  (WAYLAND_DEBUG=server in its log) and the program a Wayland client
  (WAYLAND_DEBUG=client in its log), input goes through KWin's fake-input
  protocol by FAKE_INPUT (tests/e2e/fakeinput); on X11 kwin_x11 manages an
  Xvfb, the session is an XSession and input goes through XTEST. KWin is asked
  about its windows through its scripting interface:
    .script(code)           runs JavaScript in KWin, returns what it report()ed
    .facts(title)           what KWin knows of the window titled TITLE (dict)
    .titles(pid)            the titles of the windows of process PID
    .minimize(title)
  KWinTintsmith is the program as KWin shows it, on either session: windows
  named by their titles, keys and clicks through KWin, the keyboard waited
  for as the program sees it, its boxes read by copying them.

ProtocolLog(path) reads a WAYLAND_DEBUG log as it grows: .keyboard_title()
  (a client's log: the title of the window whose surface has the keyboard),
  .keyboard_events() (the last wl_keyboard enter, leave and key lines).

Failures show where the keyboard was: an X session's focus log; on Wayland
the last keyboard events of the program's and the compositor's protocol
logs; and the compositor's log.
"""
import json
import os
import re
import select
import shutil
import subprocess
import time

import pytest
import Xlib.display
import Xlib.error

from . import clipboard, keys
from .patience import PATIENCE, wait_for
from .processes import Program, environment, require_tools
from .tintsmith import ABOUT_WINDOW, MAIN_TITLE, MAIN_WINDOW, Tintsmith
from .xserver import XDisplay, XSession, start_xvfb

SCREEN = (1280, 1024)
KINDS = ("wayland", "x11")
# Text7, the HTML code, in the main window's client area (232,320 105x19):
# empty until SHOW ME CODE is first pressed.
TEXT7_BOX = (232, 320, 105, 19)


def require_python_module(module, package):
    try:
        __import__(module)
    except ImportError:
        pytest.skip(f"missing tool: the Python module {module} ({package})")


def _tail(path, lines=40):
    try:
        return "\n".join(path.read_text(errors="replace").splitlines()[-lines:])
    except OSError:
        return f"({path} could not be read)"


# Wayland protocol logs

# "[1234.567]  -> wl_surface@15.commit()": the arrow marks what the side that
# logs sends (a client's requests, a server's events), none what it reads.
# libwayland 1.22 on names objects wl_surface#15, 1.26 stamps the wall clock.
# libwayland 1.24 names a client's event queue after the time: "{Default Queue}".
_MESSAGE = re.compile(r"^\[[^\]]*\]\s*(?:\{[^}]*\}\s*)?(?P<sent>-> )?(?P<interface>\w+)[@#](?P<id>\d+)\.(?P<message>\w+)"
                      r"\((?P<args>.*)\)$")
_OBJECT = re.compile(r"(\w+)[@#](\d+)")
_KEYBOARD_EVENTS = ("enter", "leave", "key")
_EVDEV_LEFT_SHIFT = 42
_POINTER_AT = re.compile(r"(?:wl_surface[@#]\d+, |^\d+, )(-?[\d.]+), (-?[\d.]+)$")


class ProtocolLog:
    def __init__(self, path):
        self.path = path
        self._offset = 0
        self._partial = ""
        self._surface_of = {}  # xdg_surface or xdg_toplevel id -> wl_surface id
        self._titles = {}  # wl_surface id -> title of its toplevel
        self._keyboard = None  # the wl_surface id that has the keyboard
        self._keyboard_settled = False  # whether a client has taken in its last wl_keyboard.enter
        self._syncs = set()  # the wl_callback ids of a client's wl_display.sync requests
        self._keyboard_given = False  # whether the compositor's last keyboard focus event was an enter
        self._keyboard_lines = []
        self._pointer_places = []  # where the compositor told its clients the pointer is, in turn
        self._pointer_taken = False  # whether a client has asked for the seat's pointer
        self._keys = []  # (evdev key code, pressed) of each key the compositor sent, in turn
        self._damage = {}  # wl_surface id -> the boxes damaged since its last commit
        self._frames = []  # (wl_surface id, the boxes it damaged), a commit each

    def _read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self._offset)
                text = log.read()
                self._offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self._partial + text).split("\n")
        self._partial = lines.pop()
        for line in lines:
            self._take(line.strip())

    def _take(self, line):
        match = _MESSAGE.match(line)
        if not match:
            return
        interface, message, args = match["interface"], match["message"], match["args"]
        objects = _OBJECT.findall(args)
        if interface == "wl_keyboard" and message in _KEYBOARD_EVENTS:
            self._keyboard_lines.append(line)
            if match["sent"] and message == "key":
                words = args.split(", ")
                self._keys.append((int(words[2]), words[3] != "0"))
            del self._keyboard_lines[:-200]
            if not match["sent"] and message == "enter":
                self._keyboard = next((number for kind, number in objects if kind == "wl_surface"), None)
                self._keyboard_settled = False
            elif not match["sent"] and message == "leave":
                self._keyboard = None
            if match["sent"] and message in ("enter", "leave"):
                self._keyboard_given = message == "enter"
        if interface == "wl_pointer" and message in ("enter", "motion") and match["sent"]:
            place = _POINTER_AT.search(args)
            if place:
                self._pointer_places.append((float(place[1]), float(place[2])))
        if interface == "wl_seat" and message == "get_pointer" and not match["sent"]:
            self._pointer_taken = True
        # Qt takes a window as focused only once the compositor has answered
        # a wl_display.sync made after the enter: keys read before go to no
        # window's access keys.
        if interface == "wl_display" and message == "sync" and match["sent"] and objects:
            self._syncs.add(objects[0][1])
        if interface == "wl_callback" and message == "done" and not match["sent"] and match["id"] in self._syncs:
            self._syncs.discard(match["id"])
            self._keyboard_settled = True
        if not match["sent"]:
            return
        if message == "get_xdg_surface" and len(objects) == 2:
            self._surface_of[objects[0][1]] = objects[1][1]
        elif message == "get_toplevel" and objects:
            self._surface_of[objects[0][1]] = self._surface_of.get(match["id"])
        elif interface == "xdg_toplevel" and message == "set_title":
            title = re.fullmatch(r'"(.*)"', args)
            surface = self._surface_of.get(match["id"])
            if title and surface:
                self._titles[surface] = title[1]
        elif interface == "wl_surface" and message in ("damage", "damage_buffer"):
            self._damage.setdefault(match["id"], []).append(tuple(int(word) for word in args.split(", ")))
        elif interface == "wl_surface" and message == "commit":
            self._frames.append((match["id"], self._damage.pop(match["id"], [])))
        elif interface == "wl_surface" and message == "destroy":
            self._titles.pop(match["id"], None)

    def keyboard_title(self):
        """The title of the window whose surface has the keyboard, as the client has taken it in (a client's
        log: its last wl_keyboard.enter, and a wl_display.sync answered after it); None for none."""
        self._read()
        return self._titles.get(self._keyboard) if self._keyboard and self._keyboard_settled else None

    def keyboard_given(self):
        """Whether the compositor has the keyboard on a client's surface (a server's log: its last
        wl_keyboard.enter or .leave is an enter)."""
        self._read()
        return self._keyboard_given

    def pointer_taken(self):
        """Whether a client has asked for the seat's pointer (a server's log: wl_seat.get_pointer)."""
        self._read()
        return self._pointer_taken

    def key_mark(self):
        """A mark for key_sent: the keys the compositor has sent so far."""
        self._read()
        return len(self._keys)

    def key_sent(self, code, pressed, since):
        """Whether the compositor has sent, after the mark SINCE, the key of evdev CODE going down (PRESSED) or up."""
        self._read()
        return (code, pressed) in self._keys[since:]

    def pointer_mark(self):
        """A mark for pointer_shown: what the log has told of the pointer so far."""
        self._read()
        return len(self._pointer_places)

    def pointer_shown(self, x, y, since):
        """Whether the compositor has told a client, after the mark SINCE, that the pointer is at X,Y of a
        surface (a server's log: wl_pointer.enter or .motion)."""
        self._read()
        return (float(x), float(y)) in self._pointer_places[since:]

    def frame_mark(self):
        """A mark for drawn: the frames the client has committed so far."""
        self._read()
        return len(self._frames)

    def drawn(self, title, box, since):
        """Whether the client has committed, after the mark SINCE, a frame of the window titled TITLE that
        draws part of BOX (x, y, width, height in its buffer) anew."""
        self._read()
        x, y, width, height = box
        return any(self._titles.get(surface) == title and any(
            left < x + width and x < left + w and top < y + height and y < top + h for left, top, w, h in boxes)
            for surface, boxes in self._frames[since:])

    def keyboard_events(self, count=12):
        self._read()
        return "\n".join(self._keyboard_lines[-count:]) or "(no keyboard events)"


# mutter

class MutterSession(XSession):
    """An XSession on the program's display under mutter (see the module's docstring)."""

    def __init__(self, directory, kind, display, env, mutter=None, xvfb=None):
        # On X11 the session's own connections are open before mutter starts,
        # and stay open: an X server resets once its last client has gone, and
        # drops a client that connected in that moment (mutter then ends
        # "Unable to open display" while the server answers just after).
        super().__init__(display, directory, env=env)
        self.kind = kind
        self.xvfb = xvfb
        if mutter is None:
            mutter = Program.start(["mutter", "--x11", "--replace", *_mutter_options()],
                                   env={**env, "DISPLAY": display}, log=directory / "mutter.log")
        self.mutter = mutter
        self.mutter_log = ProtocolLog(mutter.log) if kind == "wayland" else None
        mutter.wait(f"mutter managing windows on {display}",
                    lambda: self.x.root_window_property("_NET_SUPPORTING_WM_CHECK"))
        self._remote = _RemoteDesktop(mutter)
        if self.mutter_log:
            # mutter 50 makes the remote pointer with its first motion, and
            # only then offers Xwayland a pointer: it goes to the corner once
            # Xwayland has it.
            mutter.wait("Xwayland taking mutter's pointer", self.mutter_log.pointer_taken)
            self._remote.home()

    def send(self, *chords):
        for chord in chords:
            self._remote.chord(chord)

    def click(self, window, x, y, blocked=False):
        """One left click at X,Y of WINDOW's client area; BLOCKED, where a modal dialog blocks WINDOW."""
        left, top, _, _ = self.x.client_geometry(window)
        if self.kind == "x11":
            # mutter 43's remote pointer does not reach where it is sent on
            # X11: the X server's test extension does. The button goes once
            # mutter has taken in the pointer's move, as a hand moves the
            # mouse before it clicks: under load (three sessions on two busy
            # cores) mutter 43 took no notice, for the focus, of a click on
            # the main window just after About had opened in 11 of 24 runs
            # where it came with the move, in none of 24 made so.
            env = environment({"DISPLAY": self.display})
            subprocess.run(["xdotool", "mousemove", str(left + x), str(top + y)], env=env, check=True)
            self.x.sync_window_manager("mutter taking in the pointer's move")
            subprocess.run(["xdotool", "click", "1"], env=env, check=True)
            return
        # The button goes once mutter has told Xwayland that the pointer is
        # there, as a user sees the pointer over a button before pressing it:
        # mutter 43 drops a press that comes before it has found the surface
        # under the pointer, which for the first pointer motion of a session
        # takes it some 50 ms. The point in the surface of the top-level X
        # window (mutter's frame, its invisible borders too).
        frame = self.x.window(window)
        while frame.query_tree().parent.id != self.x.root.id:
            frame = frame.query_tree().parent
        origin = frame.get_geometry()
        mark = self.mutter_log.pointer_mark()
        self._remote.move_to(left + x, top + y)
        where = f"{x},{y} of {self.x.describe(window)}"

        def shown():
            return self.mutter_log.pointer_shown(left + x - origin.x, top + y - origin.y, mark)

        if not blocked:
            self.mutter.wait(f"mutter telling Xwayland the pointer is at {where}", shown)
        else:
            # mutter 48 and 50 tell Xwayland nothing of the pointer over a
            # window that a modal dialog blocks. A Shift after the move, once
            # mutter has sent it on, shows that it has taken the move in.
            keys = self.mutter_log.key_mark()
            self._remote.chord("shift")
            self.mutter.wait(f"mutter taking in the pointer's move to {where}, and the Shift after it",
                             lambda: shown() or self.mutter_log.key_sent(_EVDEV_LEFT_SHIFT, False, keys))
            print(f"info mutter told Xwayland of the pointer at {where}, blocked by a modal dialog: {shown()}")
        self._remote.button()

    def diagnostics(self, since):
        found = super().diagnostics(since)
        if self.mutter_log:
            found.append(("mutter's last keyboard events (WAYLAND_DEBUG=server; its client is Xwayland)",
                          self.mutter_log.keyboard_events()))
        found.append(("what mutter wrote", self.mutter.log_tail()))
        return found

    def close(self):
        self._remote.close()
        super().close()
        self.mutter.end()


class _RemoteDesktop:
    """Keys and pointer through org.gnome.Mutter.RemoteDesktop; the session
    lives as long as this connection to the bus: mutter ends it when its
    caller leaves."""

    KEYSYMS = {"alt": 0xFFE9, "shift": 0xFFE1, "ctrl": 0xFFE3, "escape": 0xFF1B, "return": 0xFF0D, "tab": 0xFF09,
               "right": 0xFF53, "left": 0xFF51, "up": 0xFF52, "down": 0xFF54, "home": 0xFF50, "end": 0xFF57,
               "space": 0x20, "f4": 0xFFC1}
    BTN_LEFT = 0x110
    # How long a key or button stays down, as a user's finger holds it: sent
    # at once, press and release can reach Xwayland's clients out of order.
    HOLD_SECONDS = 0.03
    SERVICE = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self, mutter):
        import dbus

        self.dbus = dbus
        self.bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        # mutter may manage windows before it offers remote input.
        mutter.wait("mutter offering remote input", lambda: self.bus.name_has_owner(self.SERVICE))
        desktop = self.bus.get_object(self.SERVICE, "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(desktop, self.SERVICE).CreateSession()
        self.session = dbus.Interface(self.bus.get_object(self.SERVICE, path), self.SERVICE + ".Session")
        self.session.Start()
        # The first key creates the virtual keyboard; Shift alone does nothing.
        self._key(self.KEYSYMS["shift"], True)
        self._key(self.KEYSYMS["shift"], False)
        # The first motion creates the virtual pointer, and moves nothing.
        self.session.NotifyPointerMotionRelative(0.0, 0.0)
        self.pointer = None

    def home(self):
        """The pointer to 0,0: relative motion stops at the screen's edge."""
        self.session.NotifyPointerMotionRelative(-100000.0, -100000.0)
        self.pointer = (0, 0)

    def _key(self, keysym, pressed):
        self.session.NotifyKeyboardKeysym(self.dbus.UInt32(keysym), pressed)

    def chord(self, chord):
        syms = []
        for name in chord.split("+"):
            sym = self.KEYSYMS.get(name.lower(), ord(name) if len(name) == 1 else None)
            if sym is None:
                raise ValueError(f"no keysym known for {name} in {chord}")
            syms.append(sym)
        for sym in syms:
            self._key(sym, True)
            time.sleep(self.HOLD_SECONDS)
        for sym in reversed(syms):
            self._key(sym, False)

    def move_to(self, x, y):
        # One motion from where this session left the pointer (no other
        # device moves it: the tests' XTEST clicks stay inside Xwayland).
        self.session.NotifyPointerMotionRelative(float(x - self.pointer[0]), float(y - self.pointer[1]))
        self.pointer = (x, y)

    def button(self):
        self.session.NotifyPointerButton(self.BTN_LEFT, True)
        time.sleep(self.HOLD_SECONDS)
        self.session.NotifyPointerButton(self.BTN_LEFT, False)

    def close(self):
        try:
            self.session.Stop()
        except self.dbus.DBusException:
            pass  # mutter has gone
        self.bus.close()


def _mutter_options():
    # No session manager: mutter up to 49 registers with one unless told not
    # to; mutter 50 has none and refuses the option.
    text = subprocess.run(["mutter", "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
    return ["--sm-disable"] if b"--sm-disable" in text else []


def start_mutter(directory, kind, monkeypatch):
    """A MutterSession; the test's own environment (MONKEYPATCH, a pytest.MonkeyPatch) gets the session's."""
    require_tools("mutter", "xdotool", "xclip", "Xwayland" if kind == "wayland" else "Xvfb")
    require_python_module("dbus", "python3-dbus")
    runtime = directory / "runtime"
    runtime.mkdir(mode=0o700)
    # The desktop's settings are its defaults, whatever the user running the tests chose.
    env = {"XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": directory / "config", "GSETTINGS_BACKEND": "memory",
           "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": kind, "QT_QPA_PLATFORM": None,
           "QT_WAYLAND_DECORATION": None, "WAYLAND_DISPLAY": None, "DISPLAY": None, "XAUTHORITY": None}
    mutter = xvfb = None
    if kind == "wayland":
        log = directory / "mutter.log"
        mutter = Program.start(["mutter", "--headless", "--wayland", "--wayland-display=tintsmith-gnome",
                                "--virtual-monitor", f"{SCREEN[0]}x{SCREEN[1]}", *_mutter_options()],
                               env={**env, "WAYLAND_DEBUG": "server"}, log=log)
        # mutter takes the first free X display from :0 up for its Xwayland, and says which.
        said = re.compile(r"Using public X11 display (:\d+)")
        display = mutter.wait("mutter naming its Xwayland's display",
                              lambda: (said.search(log.read_text(errors="replace")) or [None, None])[1])
        authority = mutter.wait("mutter's Xwayland authority file",
                                lambda: next(iter(sorted(runtime.glob(".mutter-Xwaylandauth.*"))), None))
        env.update({"XAUTHORITY": authority, "WAYLAND_DISPLAY": "tintsmith-gnome"})
    else:
        xvfb = start_xvfb(directory, f"{SCREEN[0]}x{SCREEN[1]}")
        display = xvfb.display
    # What the test runs on the session itself (xdotool, xclip, its X
    # connections) needs the session's environment as the program does.
    _apply(monkeypatch, {**env, "DISPLAY": display})
    if mutter:
        _wait_x_server(display, mutter)
    env.pop("DISPLAY")
    return MutterSession(directory, kind, display, env, mutter=mutter, xvfb=xvfb)


def _wait_x_server(display, server):
    def answers():
        try:
            Xlib.display.Display(display).close()
        except (Xlib.error.DisplayError, Xlib.error.ConnectionClosedError, OSError):
            return False
        return True

    server.wait(f"the X server on {display} answering", answers)


def _apply(monkeypatch, env):
    for name, value in env.items():
        if value is None:
            monkeypatch.delenv(name, raising=False)
        else:
            monkeypatch.setenv(name, str(value))


class MutterTintsmith(Tintsmith):
    """Tintsmith on a MutterSession: keys and clicks through mutter."""

    def show_code(self):
        """Alt+S, and the wait a user makes before clicking into the code: until it shows. Clicked at once,
        Text7 took no Ctrl+A Ctrl+C that came next in 13 of 24 runs under mutter 43 on Wayland (0 of 24
        once the code showed first)."""
        empty = self.x.picture(self.main, TEXT7_BOX)
        self.send("alt+s")
        self.x.wait("the HTML code drawn after Alt+S", lambda: self.x.picture(self.main, TEXT7_BOX) != empty)

    def wait_keyboard(self, what, window):
        super().wait_keyboard(what, window)
        log = self.session.mutter_log
        if log:
            # mutter moves the X focus to a newly mapped window before Xwayland
            # has told it which surface is the window's. Until then mutter's
            # keyboard is on no surface: a key pressed meanwhile reaches
            # Xwayland only in the list of held keys of the next enter, which
            # no X client is told of.
            self.session.mutter.wait(f"{what}: mutter giving Xwayland the keyboard too", log.keyboard_given)

    def send(self, *chords):
        self.session.send(*chords)

    def click(self, point, window=None):
        window = window or self.main
        if isinstance(point, str):
            point = (MAIN_WINDOW if window == self.main else ABOUT_WINDOW)[point]
        self.session.click(window, *point)


# KWin

class KWinScripting:
    """JavaScript run in KWin over D-Bus; what a script passes to report()
    comes back through KWin's log, a line each, marked with the script's own
    name. KWin 5 names a loaded script's object /N, KWin 6 /Scripting/ScriptN."""

    def __init__(self, kwin, directory):
        import dbus

        self.dbus = dbus
        self.kwin = kwin
        self.directory = directory
        self.count = 0
        self.bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        # KWin takes its name on the bus before it offers its scripting there.
        kwin.wait("KWin's scripting on the D-Bus session", self._scripting_offered)
        self.scripting = dbus.Interface(self.bus.get_object("org.kde.KWin", "/Scripting", introspect=False),
                                        "org.kde.kwin.Scripting")
        self.script_path = None

    def _scripting_offered(self):
        if not self.bus.name_has_owner("org.kde.KWin"):
            return False
        scripting = self.bus.get_object("org.kde.KWin", "/Scripting", introspect=False)
        try:
            xml = self.dbus.Interface(scripting, "org.freedesktop.DBus.Introspectable").Introspect()
        except self.dbus.DBusException:
            return False
        return "org.kde.kwin.Scripting" in xml

    def run(self, code):
        self.count += 1
        tag = f"tintsmith-script-{self.count}"
        path = self.directory / f"{tag}.js"
        path.write_text(f'function report(text) {{ print("{tag} " + text); }}\n'
                        "var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                        f'{code}\nreport("end");\n')
        with open(self.kwin.log, "rb") as log:
            log.seek(0, os.SEEK_END)
            start = log.tell()
        number = int(self.scripting.loadScript(str(path), tag))
        for form in [self.script_path] if self.script_path else ["/Scripting/Script{}", "/{}"]:
            script = self.bus.get_object("org.kde.KWin", form.format(number), introspect=False)
            try:
                self.dbus.Interface(script, "org.kde.kwin.Script").run()
            except self.dbus.DBusException:
                continue
            self.script_path = form
            break
        else:
            raise AssertionError(f"KWin offers its script {tag} at neither path: {self.kwin.log_tail()}")
        marked = re.compile(rf"(?:^|\s){re.escape(tag)} (.*)$", re.MULTILINE)

        def reported():
            with open(self.kwin.log, "rb") as log:
                log.seek(start)
                lines = marked.findall(log.read().decode(errors="replace"))
            return lines if "end" in lines else None

        lines = self.kwin.wait(f"KWin running its script {tag}", reported)
        self.scripting.unloadScript(tag)
        return [line for line in lines if line != "end"]

    def close(self):
        self.bus.close()


_FACTS_SCRIPT = """windows.forEach(function (w) {
    if (w.caption !== %s)
        return;
    var area = w.clientGeometry || (w.windowId ? null : w.bufferGeometry);
    var facts = ['minSize=' + w.minSize.width + 'x' + w.minSize.height,
        'maxSize=' + w.maxSize.width + 'x' + w.maxSize.height, 'resizeable=' + w.resizeable,
        'minimizable=' + w.minimizable, 'maximizable=' + w.maximizable, 'closeable=' + w.closeable,
        'minimized=' + w.minimized, 'active=' + w.active, 'modal=' + w.modal, 'pid=' + w.pid,
        'resourceName=' + w.resourceName, 'resourceClass=' + w.resourceClass,
        'desktopFileName=' + w.desktopFileName, 'windowId=' + w.windowId];
    if (area)
        facts.push('x=' + area.x, 'y=' + area.y, 'size=' + area.width + 'x' + area.height);
    report(facts.join(' '));
});"""


class KWinSession:
    """What the two KWin sessions share (see the module's docstring)."""

    def _start_kwin(self, directory, kind, kwin):
        self.dir = directory
        self.kind = kind
        self.kwin = kwin
        self.scripting = KWinScripting(kwin, directory)

    def script(self, code):
        return self.scripting.run(code)

    def facts(self, title):
        """What KWin knows of the window titled exactly TITLE, as strings: {} while there is none."""
        lines = self.script(_FACTS_SCRIPT % json.dumps(title))
        if not lines:
            return {}
        return dict(word.split("=", 1) for word in lines[0].split(" "))

    def titles(self, pid):
        return self.script(f"windows.forEach(function (w) {{ if (w.pid === {pid}) report(w.caption); }});")

    def minimize(self, title):
        self.script(f"windows.forEach(function (w) {{ if (w.caption === {json.dumps(title)}) w.minimized = true; }});")
        self.kwin.wait(f"KWin minimizing {title}", lambda: self.facts(title).get("minimized") == "true")

    def diagnostics(self, since):
        return [("what KWin wrote", self.kwin.log_tail())]

    def _end_kwin(self):
        self.scripting.close()
        self.kwin.end()


class KWinWaylandSession(KWinSession):
    def __init__(self, directory, kwin, env, fake_input):
        self._start_kwin(directory, "wayland", kwin)
        self.env = env
        self.kwin_log = ProtocolLog(kwin.log)
        # One fake-input client for the whole test, connected before the
        # program starts (tests/e2e/fakeinput says why).
        self.fake_input = _FakeInput(fake_input, directory / "fakeinput.log", kwin)

    def diagnostics(self, since):
        return [("KWin's last keyboard events (WAYLAND_DEBUG=server)", self.kwin_log.keyboard_events())] + \
            super().diagnostics(since)

    def close(self):
        self.fake_input.close()
        self._end_kwin()


class _KWinXDisplay(XDisplay):
    def sync_window_manager(self, what):
        # kwin_x11 (5.27) answers _NET_REQUEST_FRAME_EXTENTS for a window
        # once only: a window of its own for each request.
        if self._probe is not None:
            self._probe.destroy()
            self._probe = None
        super().sync_window_manager(what)


class KWinX11Session(KWinSession, XSession):
    def __init__(self, directory, env, xvfb, kwin_env):
        # Connected before KWin starts, and staying so (MutterSession says why).
        XSession.__init__(self, xvfb.display, directory, env=env)
        self.x.close()
        self.x = _KWinXDisplay(xvfb.display)
        self.xvfb = xvfb
        self._start_kwin(directory, "x11", Program.start(["kwin_x11"], env={**env, **kwin_env, "DISPLAY": xvfb.display},
                                                          log=directory / "kwin.log"))
        self.kwin.wait(f"KWin managing windows on {self.display}",
                       lambda: self.x.root_window_property("_NET_SUPPORTING_WM_CHECK"))

    def facts(self, title):
        # KWin 5 tells the client area of an X11 window in no property of
        # its own: the X server does.
        facts = super().facts(title)
        if facts and "size" not in facts:
            try:
                x, y, width, height = self.x.client_geometry(int(facts["windowId"]))
            except (Xlib.error.BadDrawable, Xlib.error.BadWindow):
                return {}  # gone, while KWin still lists it for a moment
            facts.update({"x": str(x), "y": str(y), "size": f"{width}x{height}"})
        return facts

    def diagnostics(self, since):
        return XSession.diagnostics(self, since) + KWinSession.diagnostics(self, since)

    def close(self):
        XSession.close(self)
        self._end_kwin()


class _FakeInput:
    """The fake-input client (tests/e2e/fakeinput): one action a line, each answered "done"."""

    def __init__(self, path, log, kwin):
        self.kwin = kwin
        self.log = log
        with open(log, "ab") as errors:
            self.process = subprocess.Popen([str(path)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=errors)
        self._answered("ready")

    def _answered(self, expected):
        ready, _, _ = select.select([self.process.stdout], [], [], PATIENCE)
        answer = self.process.stdout.readline().decode().strip() if ready else ""
        if answer != expected:
            raise AssertionError(f"the fake-input client said [{answer}], not {expected}, within {PATIENCE:g} s:\n"
                                 f"{_tail(self.log)}\nKWin said:\n{self.kwin.log_tail()}")

    def do(self, *words):
        self.process.stdin.write((" ".join(str(word) for word in words) + "\n").encode())
        self.process.stdin.flush()
        self._answered("done")

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def start_kwin(directory, kind, build_dir, fake_input, monkeypatch):
    """A KWinWaylandSession or KWinX11Session. FAKE_INPUT is the fake-input client's path, or why it was not
    built; the test's own environment (MONKEYPATCH, a pytest.MonkeyPatch) gets the session's."""
    require_tools("kwin_wayland" if kind == "wayland" else "kwin_x11", "cmake")
    require_python_module("dbus", "python3-dbus")
    if kind == "wayland":
        require_tools("wl-copy", "wl-paste")
        if not os.access(fake_input, os.X_OK):
            pytest.skip(f"missing tool: the KWin fake-input client, not built: {fake_input}")
    else:
        require_tools("Xvfb", "xdotool", "xclip")
    runtime = directory / "runtime"
    runtime.mkdir(mode=0o700)
    env = {"XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": directory / "config",
           "XDG_CACHE_HOME": directory / "cache", "XDG_DATA_HOME": directory / "data"}
    # The program installed from the build folder into a prefix of the
    # test's own, so that KWin finds the launcher entry and the icons by the
    # name the program gives the desktop, as it does on a user's machine.
    prefix = directory / "prefix"
    installed = subprocess.run(["cmake", "--install", str(build_dir), "--prefix", str(prefix)],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    assert installed.returncode == 0, "installing the build into a private prefix:\n" + installed.stdout.decode()
    env["XDG_DATA_DIRS"] = f"{prefix / 'share'}:{os.environ.get('XDG_DATA_DIRS') or '/usr/local/share:/usr/share'}"
    # KWin's scripts print with this logging category.
    kwin_env = {"QT_LOGGING_RULES": "kwin_scripting=true"}
    if kind == "wayland":
        env.update({"WAYLAND_DISPLAY": "tintsmith", "QT_QPA_PLATFORM": "wayland", "DISPLAY": None})
        _apply(monkeypatch, env)
        # The installed kwin_wayland carries the cap_sys_resource file
        # capability, which a root without it (a container) may not exec:
        # "Operation not permitted". A copy carries none. Without permission
        # checks KWin lets the tests use its fake-input protocol.
        copy = directory / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland"), copy)
        kwin = Program.start([copy, "--virtual", "--socket", "tintsmith", "--width", SCREEN[0], "--height",
                              SCREEN[1], "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"],
                             env={**env, **kwin_env, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
                                  "WAYLAND_DEBUG": "server"}, log=directory / "kwin.log")
        session = KWinWaylandSession(directory, kwin, env, fake_input)
    else:
        xvfb = start_xvfb(directory, f"{SCREEN[0]}x{SCREEN[1]}")
        env.update({"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": None})
        _apply(monkeypatch, {**env, "DISPLAY": xvfb.display})
        session = KWinX11Session(directory, env, xvfb, kwin_env)
    session.share = prefix / "share"
    return session


class KWinTintsmith:
    """Tintsmith on a KWin session as KWin shows it: windows named by their
    titles, keys and clicks through KWin, the keyboard waited for as the
    program sees it (on Wayland its wl_keyboard.enter and the round trip Qt
    makes after it, in its protocol log; on X11 the X focus), its boxes read
    by copying them."""

    def __init__(self, session, path, args=(), env=None, log=None):
        self.session = session
        self.wayland = session.kind == "wayland"
        extra = {"WAYLAND_DEBUG": "client"} if self.wayland else {}
        self.program = Program.start([path, *args], env={**session.env, **extra, **(env or {})}, log=log)
        self.protocol = ProtocolLog(log) if self.wayland else None
        self.wait_window(MAIN_TITLE)
        self.wait_keyboard("the main window at start", MAIN_TITLE)

    @classmethod
    def start(cls, session, path, args=(), env=None, log=None):
        return cls(session, path, args=args, env=env, log=log)

    def __repr__(self):
        return f"Tintsmith {self.program}"

    # What KWin shows

    def facts(self, title):
        facts = self.session.facts(title)
        return facts if facts.get("pid") == str(self.program.pid) else {}

    def titles(self):
        return self.session.titles(self.program.pid)

    def wait_window(self, title):
        return self.program.wait(f"KWin managing a window of Tintsmith titled {title}", lambda: self.facts(title))

    def wait_closed(self, what, title):
        self.program.wait(what, lambda: not self.facts(title))

    def wait_active(self, title):
        self.program.wait(f"KWin showing {title} active", lambda: self.facts(title).get("active") == "true")

    def keyboard(self, title):
        """Whether the window titled TITLE has the keyboard as the program sees it."""
        if self.wayland:
            return self.protocol.keyboard_title() == title
        return self.session.x.input_focus() in self.x_windows(title)

    def x_windows(self, title):
        """The program's X windows titled TITLE, as the X server lists them (KWin 6.7 names no X id)."""
        return self.session.x.find_windows(pid=self.program.pid, name=title)

    def wait_keyboard(self, what, title):
        """Waits until KWin shows TITLE active and the program has the keyboard there."""
        def ready():
            return self.keyboard(title) and self.facts(title).get("active") == "true"

        self.program.wait(f"{what}: {title} active, with the keyboard as the program sees it", ready)

    # Input, each sent once

    def send(self, *chords):
        if self.wayland:
            for chord in chords:
                self.session.fake_input.do("key", chord)
        else:
            keys.send(self.session.display, *chords)

    def screen_point(self, title, point):
        if isinstance(point, str):
            point = (MAIN_WINDOW if title == MAIN_TITLE else ABOUT_WINDOW)[point]
        facts = self.facts(title)
        assert facts, f"a click on {title}: KWin has no such window"
        return int(facts["x"]) + point[0], int(facts["y"]) + point[1]

    def click(self, title, point):
        """A click at a point of the client area of the window titled TITLE, let go at once as a tap does."""
        x, y = self.screen_point(title, point)
        if self.wayland:
            self.session.fake_input.do("click", x, y)
        else:
            self._pointer_to(x, y)
            self._xdotool("click", 1)

    def hold_click(self, title, point):
        """A click as a hand on a mouse makes it: pressed, held until KWin has made the window active and the
        program has the keyboard there, let go."""
        x, y = self.screen_point(title, point)
        if self.wayland:
            self.session.fake_input.do("press", x, y)
            self.wait_keyboard(f"{title}, pressed", title)
            self.session.fake_input.do("release")
        else:
            self._pointer_to(x, y)
            self._xdotool("mousedown", 1)
            self.wait_keyboard(f"{title}, pressed", title)
            self._xdotool("mouseup", 1)

    def _pointer_to(self, x, y):
        # The button goes once KWin has taken in the move, as a hand moves
        # the mouse before it clicks (MutterSession.click says why).
        self._xdotool("mousemove", x, y)
        self.session.x.sync_window_manager("KWin taking in the pointer's move")

    def _xdotool(self, *words):
        subprocess.run(["xdotool", *(str(word) for word in words)], check=True,
                       env=environment({"DISPLAY": self.session.display}))

    def show_code(self):
        """Alt+S, and the wait a user makes before clicking into the code: until it shows (on Wayland, until
        the program has committed a frame that draws Text7 anew)."""
        if self.wayland:
            mark = self.protocol.frame_mark()
            self.send("alt+s")
            self.program.wait("the HTML code drawn after Alt+S",
                              lambda: self.protocol.drawn(MAIN_TITLE, TEXT7_BOX, mark))
            return
        x = self.session.x
        main = self.x_windows(MAIN_TITLE)[0]
        empty = x.picture(main, TEXT7_BOX)
        self.send("alt+s")
        x.wait("the HTML code drawn after Alt+S", lambda: x.picture(main, TEXT7_BOX) != empty)

    # The clipboard

    def copy(self, what):
        """Ctrl+A Ctrl+C on the focused box, sent once: the text that replaced a marker on the clipboard."""
        if not self.wayland:
            return clipboard.copied(self.session.display, what, lambda: self.send("ctrl+a", "ctrl+c"))
        marker = f"tintsmith test marker {time.monotonic_ns()}"
        # wl-copy serves the text from a process of its own until a copy replaces it.
        subprocess.run(["wl-copy", marker], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        wait_for("the marker on the clipboard", lambda: _wl_paste() == marker)
        self.send("ctrl+a", "ctrl+c")

        def replaced():
            now = _wl_paste()
            return now if now not in (None, marker) else None

        return self.program.wait(what, replaced)

    def box_text(self, box):
        """Clicks BOX of the main window and copies its text."""
        self.click(MAIN_TITLE, box)
        return self.copy(f"a copy of {box}'s text")

    def wait_exit(self, what):
        return self.program.wait_exit(what)

    def end(self):
        self.program.end()

    def diagnostics(self, since):
        found = [(f"what {self.program} wrote", self.program.log_tail())]
        if self.protocol:
            found.insert(0, ("the program's last keyboard events (WAYLAND_DEBUG=client)",
                             self.protocol.keyboard_events()))
        return found


def _wl_paste():
    result = subprocess.run(["wl-paste", "--no-newline"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


# Fixtures, for the modules that use these sessions (import them there)

@pytest.fixture(scope="module")
def mutter_x11_session(tmp_path_factory):
    with pytest.MonkeyPatch.context() as monkeypatch:
        session = start_mutter(tmp_path_factory.mktemp("mutter-x11"), "x11", monkeypatch)
        session.tintsmith_class = MutterTintsmith
        yield session
        session.close()


@pytest.fixture(scope="module")
def kwin_x11_session(tmp_path_factory, request):
    with pytest.MonkeyPatch.context() as monkeypatch:
        session = start_kwin(tmp_path_factory.mktemp("kwin-x11"), "x11", request.config.getoption("--build-dir"),
                             None, monkeypatch)
        yield session
        session.close()
