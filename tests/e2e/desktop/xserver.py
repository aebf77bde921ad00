# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""An X server of the test's own, and what the tests ask of it, in-process
over python3-xlib.

start_xvfb(directory, size="1024x768") starts Xvfb, which chooses its own
display number (-displayfd): X servers in roots side by side share abstract
sockets, so a number chosen beforehand could be taken. It returns an Xvfb
with .display (":N") and .program once clients can connect.

XDisplay(name) is one connection to a display. Windows are X ids (ints).
  active_window(), input_focus()          _NET_ACTIVE_WINDOW and the X focus
  find_windows(pid=, name=, wm_class=)    managed windows (_NET_CLIENT_LIST)
  wait_window(what, **match)              the first such window, once viewable
  wait_gone(what, window)                 once it is unmapped or destroyed
  wait_keyboard(what, window)             once it has the X focus and is active
  wait(what, predicate)                   wait_for, woken by X events
  sync_window_manager(what)               once the window manager has handled what came before
  title(w), wm_class(w), pid(w), property(w, atom), atom_names(w, atom)
  client_geometry(w), frame_extents(w), frame_geometry(w)  (x, y, width, height)
  map_state(w), wm_state(w), stacking(), describe(w)
  rgb(w, x, y), picture(w, box=None)      pixels by GetImage
  settled_picture(what, w)                the pixels, once drawn and unchanged a moment
  wait_on_screen(what, w)                 once the screen shows w as w draws itself
A wait wakes on every event the connection receives: property changes on
the root and on each top-level window, their maps and unmaps, and their
focus changes; it also looks again every tenth of a second.

XSession(display, directory, env=None) is a running X desktop as the
tests use it: .display, .x, .focus_log, .dir, .env (see the class).

FocusLog(name) records, from a thread with a connection of its own, each
change of the X focus and of the active window, with its time and the event
that showed it (FocusIn/FocusOut, PropertyNotify on the root), and each
request a program sends the window manager to make a window active
(a _NET_ACTIVE_WINDOW message, which the root passes on to every client
listening there for the events the message was sent for). requests(since) gives the windows asked for;
catch_up(what) returns once the log has read every event the server sent it
before. format(since) gives them for a failure; the conftest adds it to the
report of a test that fails.
"""
import os
import select
import threading
import time
from collections import namedtuple

import Xlib.display
import Xlib.error
import Xlib.Xatom
from Xlib import X
from Xlib.protocol import event as xevent

from .patience import PATIENCE, wait_for
from .processes import Program

# A root window property the tests set only to mark a point in the events.
CATCH_UP_MARK = "_TINTSMITH_TEST_MARK"


class Xvfb:
    def __init__(self, display, program):
        self.display = display
        self.program = program


def start_xvfb(directory, size="1024x768"):
    reader, writer = os.pipe()
    try:
        program = Program.start(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
                                 # no reset when the last client leaves, which drops one connecting then
                                 "-noreset"],
                                log=os.path.join(directory, "xvfb.log"), pass_fds=(writer,))
    finally:
        os.close(writer)
    with os.fdopen(reader) as numbers:
        # Xvfb writes the number once it takes connections.
        ready, _, _ = select.select([numbers], [], [], PATIENCE)
        number = numbers.readline().strip() if ready else ""
    if not number:
        raise AssertionError(f"Xvfb named no display within {PATIENCE:g} s:\n{program.log_tail()}")
    return Xvfb(f":{number}", program)


WM_STATES = {0: "Withdrawn", 1: "Normal", 3: "Iconic"}
MAP_STATES = {X.IsUnmapped: "IsUnmapped", X.IsUnviewable: "IsUnviewable", X.IsViewable: "IsViewable"}
WINDOW_ERRORS = (Xlib.error.BadWindow, Xlib.error.BadDrawable, Xlib.error.BadMatch)
WATCHED = X.StructureNotifyMask | X.PropertyChangeMask | X.FocusChangeMask


class XDisplay:
    def __init__(self, name):
        self.name = name
        self.display = Xlib.display.Display(name)
        self.root = self.display.screen().root
        self._atoms = {}
        self._probe = None
        self._probe_answers = 0
        # StructureNotify too: Qt sends its requests to the window manager
        # with that mask and SubstructureRedirect, xdotool with SubstructureNotify.
        self.root.change_attributes(
            event_mask=X.PropertyChangeMask | X.SubstructureNotifyMask | X.StructureNotifyMask)
        for child in self.root.query_tree().children:
            self._watch(child)
        self.display.sync()

    def close(self):
        self.display.close()

    # Events

    def _watch(self, window):
        window.change_attributes(event_mask=WATCHED, onerror=Xlib.error.CatchError())

    def next_events(self, seconds):
        """The events that came within SECONDS (none, or all that have come
        once the first is there); new top-level windows are watched from then on."""
        self.display.flush()
        if not self.display.pending_events():
            select.select([self.display.fileno()], [], [], seconds)
        events = []
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.CreateNotify:
                self._watch(event.window)
            elif event.type == X.PropertyNotify and self._probe is not None and event.window.id == self._probe.id:
                self._probe_answers += 1
            events.append(event)
        return events

    def wait(self, what, predicate, timeout=PATIENCE, detail=None):
        return wait_for(what, predicate, timeout=timeout, detail=detail, wake=self.next_events)

    def sync_window_manager(self, what):
        """Returns once the window manager has handled every request made to
        it before: it answers _NET_REQUEST_FRAME_EXTENTS, asked for a window of
        this connection's own that is never shown, in turn with the others."""
        if self._probe is None:
            self._probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        answers = self._probe_answers
        request = xevent.ClientMessage(window=self._probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                                       data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.wait(f"{what}: the window manager answering a request after them", lambda: self._probe_answers > answers)

    # Properties

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.display.intern_atom(name)
        return self._atoms[name]

    def window(self, window):
        return self.display.create_resource_object("window", window)

    def property(self, window, name):
        """The property's value (a list of numbers, or bytes), or None when unset or the window is gone."""
        try:
            prop = self.window(window).get_full_property(self.atom(name), X.AnyPropertyType)
        except WINDOW_ERRORS:
            return None
        if prop is None:
            return None
        return prop.value if prop.format == 8 else list(prop.value)

    def atom_names(self, window, name):
        return [self.display.get_atom_name(atom) for atom in self.property(window, name) or []]

    def title(self, window):
        value = self.property(window, "_NET_WM_NAME")
        if value is None:
            value = self.property(window, "WM_NAME")
        return None if value is None else value.decode("utf-8", "replace")

    def wm_class(self, window):
        """(instance, class) from WM_CLASS, or None."""
        value = self.property(window, "WM_CLASS")
        return None if value is None else tuple(part.decode() for part in value.split(b"\0")[:2])

    def pid(self, window):
        value = self.property(window, "_NET_WM_PID")
        return value[0] if value else None

    def root_window_property(self, name):
        value = self.property(self.root.id, name)
        return value[0] if value else None

    def active_window(self):
        return self.root_window_property("_NET_ACTIVE_WINDOW") or None

    def input_focus(self):
        """The X focus: a window id, or X.PointerRoot (1) or X.NONE (0)."""
        focus = self.display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def client_list(self):
        return self.property(self.root.id, "_NET_CLIENT_LIST") or []

    def stacking(self):
        """The managed windows, bottom first."""
        return self.property(self.root.id, "_NET_CLIENT_LIST_STACKING") or []

    def find_windows(self, pid=None, name=None, wm_class=None):
        """The windows the window manager manages that match every criterion given."""
        found = []
        for window in self.client_list():
            if name is not None and self.title(window) != name:
                continue
            if pid is not None and self.pid(window) != pid:
                continue
            if wm_class is not None and self.wm_class(window) != tuple(wm_class):
                continue
            found.append(window)
        return found

    def describe(self, window):
        if window in (None, X.NONE):
            return "none"
        if window == X.PointerRoot:
            return "PointerRoot"
        if window == self.root.id:
            return "the root"
        title = self.title(window)
        return f"{window:#x}" + (f' "{title}"' if title is not None else "")

    # Windows

    def map_state(self, window):
        try:
            return MAP_STATES[self.window(window).get_attributes().map_state]
        except WINDOW_ERRORS:
            return None

    def viewable(self, window):
        return self.map_state(window) == "IsViewable"

    def wm_state(self, window):
        value = self.property(window, "WM_STATE")
        return WM_STATES.get(value[0]) if value else None

    def client_geometry(self, window):
        """Where the window's client area is on the screen, and its size: (x, y, width, height)."""
        target = self.window(window)
        geometry = target.get_geometry()
        origin = target.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame, or None."""
        value = self.property(window, "_NET_FRAME_EXTENTS")
        return tuple(value) if value else None

    def frame_geometry(self, window):
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def normal_hints(self, window):
        return self.window(window).get_wm_normal_hints()

    # Waits

    def wait_window(self, what, **match):
        """The first managed, viewable window that matches (see find_windows)."""
        def found():
            return next((window for window in self.find_windows(**match) if self.viewable(window)), None)
        return self.wait(what, found, detail=self.windows_now)

    def wait_gone(self, what, window):
        """Waits until WINDOW is unmapped or destroyed and returns the time it was seen so (time.monotonic)."""
        self.wait(what, lambda: not self.viewable(window), detail=lambda: f"{self.describe(window)} still shown")
        return time.monotonic()

    def has_keyboard(self, window):
        return self.input_focus() == window and self.active_window() == window

    def wait_keyboard(self, what, window):
        """Waits until WINDOW has the X focus and the window manager shows it active."""
        self.wait(f"{what} having the keyboard", lambda: self.has_keyboard(window), detail=self.keyboard_now)

    def keyboard_now(self):
        return (f"the X focus on {self.describe(self.input_focus())}, "
                f"the active window {self.describe(self.active_window())}")

    def windows_now(self):
        listed = ", ".join(self.describe(window) for window in self.client_list()) or "none"
        return f"the managed windows: {listed}; {self.keyboard_now()}"

    # Pixels

    def picture(self, window, box=None):
        """The raw pixels of the window's client area, or of BOX (x, y, width, height) in it."""
        if box is None:
            geometry = self.window(window).get_geometry()
            box = (0, 0, geometry.width, geometry.height)
        x, y, width, height = box
        return self.window(window).get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def settled_picture(self, what, window, quiet=0.1):
        """The window's pixels once it has drawn (more than one colour) and
        they have stayed the same for QUIET seconds: what it draws as it takes
        the keyboard, after its first picture, has come by then."""
        last = [None, 0.0]

        def settled():
            grab, now = self.picture(window), time.monotonic()
            if grab != last[0] or grab.count(grab[:4]) * 4 == len(grab):
                last[:] = [grab, now]
                return None
            return grab if now - last[1] >= quiet else None

        return self.wait(f"{what}: the picture of {self.describe(window)} settled", settled)

    def wait_on_screen(self, what, window):
        """Waits until the screen shows the window's client area as the window
        draws it, and not in one colour: a compositing window manager has
        then drawn it in full, any effect it opened the window with over."""
        def shown():
            own = self.picture(window)
            x, y, width, height = self.client_geometry(window)
            screen = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
            return own == screen and own.count(own[:4]) * 4 != len(own)

        self.wait(f"{what}: {self.describe(window)} shown on the screen as it draws itself", shown)

    def rgb(self, window, x, y):
        """The colour of one pixel of the window as (red, green, blue); the X server's pixels are BGRX."""
        blue, green, red = self.picture(window, (x, y, 1, 1))[:3]
        return (red, green, blue)


FocusEntry = namedtuple("FocusEntry", "time focus active why")
# SOURCE as the request says it: 1 an application, 2 a pager or task bar.
ActivationRequest = namedtuple("ActivationRequest", "time window source")


class FocusLog:
    def __init__(self, name):
        self.x = XDisplay(name)
        self.entries = []
        self.activation_requests = []
        self._marks_seen = 0
        self._names = {}
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._run, name="FocusLog", daemon=True)
        self._thread.start()

    def close(self):
        self._done.set()
        self._thread.join(PATIENCE)
        self.x.close()

    def _run(self):
        try:
            self._look("start")
            while not self._done.is_set():
                events = self.x.next_events(0.1)
                for event in events:
                    if event.type in (X.FocusIn, X.FocusOut):
                        kind = "FocusIn" if event.type == X.FocusIn else "FocusOut"
                        self._look(f"{kind} on {event.window.id:#x}")
                    elif event.type == X.PropertyNotify and event.atom == self.x.atom("_NET_ACTIVE_WINDOW"):
                        self._look("PropertyNotify _NET_ACTIVE_WINDOW")
                    elif event.type == X.PropertyNotify and event.atom == self.x.atom(CATCH_UP_MARK):
                        self._marks_seen += 1
                    elif event.type == X.ClientMessage and event.client_type == self.x.atom("_NET_ACTIVE_WINDOW"):
                        self._name(event.window.id)
                        self.activation_requests.append(
                            ActivationRequest(time.monotonic(), event.window.id, event.data[1][0]))
                if not events:
                    self._look("looked")
        except (Xlib.error.ConnectionClosedError, OSError):
            pass  # the X server has ended with the test

    def _name(self, window):
        # Named when first seen: a window gone by the time of a failure has no title left to ask for.
        if window not in self._names:
            self._names[window] = self.x.describe(window)
        return self._names[window]

    def _look(self, why):
        focus, active = self.x.input_focus(), self.x.active_window()
        last = self.entries[-1] if self.entries else None
        if last is None or (last.focus, last.active) != (focus, active):
            self._name(focus)
            self._name(active)
            self.entries.append(FocusEntry(time.monotonic(), focus, active, why))

    def requests(self, since):
        """The windows asked to be made active at or after SINCE, in order."""
        return [request.window for request in list(self.activation_requests) if request.time >= since]

    def catch_up(self, what, x):
        """Returns once the log has read every event sent to it before now:
        a property that X, another connection, changes on the root reaches the
        log after them."""
        marks = self._marks_seen + 1
        x.root.change_property(x.atom(CATCH_UP_MARK), Xlib.Xatom.CARDINAL, 32, [marks])
        x.display.flush()
        wait_for(f"{what}: the focus log reading the events before", lambda: self._marks_seen >= marks)

    def when(self, predicate, since=0.0):
        """The time of the first change at or after SINCE for which predicate(entry) holds, or None."""
        return next((entry.time for entry in list(self.entries) if entry.time >= since and predicate(entry)), None)

    def format(self, since=None):
        entries = list(self.entries)
        if since is not None:
            earlier = [entry for entry in entries if entry.time < since]
            entries = earlier[-1:] + [entry for entry in entries if entry.time >= since]
        base = since if since is not None else (entries[0].time if entries else 0.0)
        requests = [request for request in list(self.activation_requests) if request.time >= base]
        lines = [(entry.time, f"focus {self._names.get(entry.focus, entry.focus)}, "
                              f"active {self._names.get(entry.active, entry.active)}  ({entry.why})")
                 for entry in entries]
        lines += [(request.time, f"request to make {self._names.get(request.window, request.window)} active "
                                 f"(source {request.source})") for request in requests]
        return "\n".join(["X focus and active window as they changed, and requests to change them "
                          "(seconds from the test's start):"] +
                         [f"  {when - base:+8.3f}  {line}" for when, line in sorted(lines, key=lambda pair: pair[0])])


class XSession:
    """What a test uses of a running X desktop, whichever server and window
    manager it has: .display (the name), .x (an XDisplay), .focus_log (a
    FocusLog running since the session began), .dir (the session's folder),
    .env (the variables a program started on it gets, on top of the test's:
    DISPLAY, and no Wayland). diagnostics(since) gives the focus log for a
    failed test's report; close() ends the connections."""

    def __init__(self, display, directory, env=None):
        self.display = display
        self.dir = directory
        self.env = {"DISPLAY": display, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None, **(env or {})}
        self.x = XDisplay(display)
        self.focus_log = FocusLog(display)

    def diagnostics(self, since):
        return [("X focus and active window", self.focus_log.format(since))]

    def close(self):
        self.focus_log.close()
        self.x.close()
