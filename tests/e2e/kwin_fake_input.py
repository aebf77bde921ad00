#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""Real keys and clicks through KWin on Wayland, by its fake-input protocol
(org_kde_kwin_fake_input, version 4), as a remote-control tool sends them.

Usage: kwin_fake_input.py
Reads one action a line from its input, and answers each with a line "done"
once KWin has handled it; it says "ready" first.
  key NAME[+NAME...]   presses the keys in order and lets them go in reverse
                       (alt+a, Escape, Return, Right...)
  click X Y            moves the pointer to X,Y on the screen, in logical
                       pixels, and clicks the left button there
  press X Y            the same, with the button held down
  release              lets the left button go
It runs for the whole test: KWin gives the seat a pointer only while a
fake-input client is connected, and a client that has just been given one
misses the clicks sent before it has asked for the pointer's events.

The wire protocol is spoken here directly, a few requests of it, so that the
tests need no Wayland library beyond the compositor. KWin takes the requests
only from a client it lets use the protocol: the tests start it with
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. An action is done once the compositor has
answered a sync sent after it, so KWin has handled all of it.
"""
import os
import socket
import struct
import sys

# Linux input event codes (linux/input-event-codes.h).
KEYS = {
    "escape": 1, "tab": 15, "return": 28, "ctrl": 29, "alt": 56, "space": 57, "f4": 62,
    "up": 103, "left": 105, "right": 106, "down": 108,
    "a": 30, "b": 48, "c": 46, "g": 34, "p": 25, "r": 19, "s": 31,
}
BTN_LEFT = 0x110
PRESSED, RELEASED = 1, 0

# The display is object 1; the server wants each new object's id one above
# the last.
DISPLAY_ID = 1
# Request opcodes, in the order the protocols declare them.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
AUTHENTICATE, BUTTON, POINTER_MOTION_ABSOLUTE, KEYBOARD_KEY = 0, 2, 9, 10
REGISTRY_GLOBAL, CALLBACK_DONE, DISPLAY_ERROR = 0, 0, 0


def string_arg(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def fixed_arg(value):
    return struct.pack("<i", round(value * 256))


def uint_arg(value):
    return struct.pack("<I", value)


class Connection:
    def __init__(self):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        path = os.path.join(runtime, os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.pending = b""
        self.last_id = DISPLAY_ID

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, object_id, opcode, *args):
        body = b"".join(args)
        self.sock.sendall(struct.pack("<II", object_id, (8 + len(body)) << 16 | opcode) + body)

    def events(self):
        """Yields (object id, opcode, body) for each event as it arrives."""
        while True:
            while len(self.pending) >= 8:
                object_id, word = struct.unpack_from("<II", self.pending)
                size = word >> 16
                if len(self.pending) < size:
                    break
                body, self.pending = self.pending[8:size], self.pending[size:]
                yield object_id, word & 0xFFFF, body
            data = self.sock.recv(65536)
            if not data:
                sys.exit("kwin_fake_input: the compositor hung up")
            self.pending += data

    def roundtrip(self, on_event=lambda *event: None):
        """Sends a sync and passes every event to on_event until it is done."""
        callback = self.new_id()
        self.send(DISPLAY_ID, DISPLAY_SYNC, uint_arg(callback))
        for object_id, opcode, body in self.events():
            if object_id == DISPLAY_ID and opcode == DISPLAY_ERROR:
                (length,) = struct.unpack_from("<I", body, 8)
                sys.exit("kwin_fake_input: protocol error: " + body[12:12 + length - 1].decode())
            if object_id == callback and opcode == CALLBACK_DONE:
                return
            on_event(object_id, opcode, body)


def parse_global(body):
    name, length = struct.unpack_from("<II", body)
    interface = body[8:8 + length - 1].decode()
    (version,) = struct.unpack_from("<I", body, 8 + length + (-length % 4))
    return name, interface, version


def bind_fake_input(conn):
    """Returns the id of the fake-input object, authenticated."""
    found = {}
    registry = conn.new_id()

    def on_event(object_id, opcode, body):
        if object_id == registry and opcode == REGISTRY_GLOBAL:
            name, interface, version = parse_global(body)
            if interface == "org_kde_kwin_fake_input":
                found[interface] = (name, version)

    conn.send(DISPLAY_ID, DISPLAY_GET_REGISTRY, uint_arg(registry))
    conn.roundtrip(on_event)
    if "org_kde_kwin_fake_input" not in found:
        sys.exit("kwin_fake_input: the compositor offers no org_kde_kwin_fake_input")
    name, version = found["org_kde_kwin_fake_input"]
    if version < 4:
        sys.exit(f"kwin_fake_input: org_kde_kwin_fake_input version {version}, 4 needed")
    fake_input = conn.new_id()
    conn.send(registry, REGISTRY_BIND, uint_arg(name), string_arg("org_kde_kwin_fake_input"),
              uint_arg(4), uint_arg(fake_input))
    conn.send(fake_input, AUTHENTICATE, string_arg("Tintsmith tests"), string_arg("drive the program"))
    return fake_input


def perform(conn, fake_input, action, args):
    if action == "key" and len(args) == 1:
        codes = [KEYS[name.lower()] for name in args[0].split("+")]
        for code in codes:
            conn.send(fake_input, KEYBOARD_KEY, uint_arg(code), uint_arg(PRESSED))
        for code in reversed(codes):
            conn.send(fake_input, KEYBOARD_KEY, uint_arg(code), uint_arg(RELEASED))
    elif action in ("click", "press") and len(args) == 2:
        conn.send(fake_input, POINTER_MOTION_ABSOLUTE, fixed_arg(float(args[0])), fixed_arg(float(args[1])))
        conn.send(fake_input, BUTTON, uint_arg(BTN_LEFT), uint_arg(PRESSED))
        if action == "click":
            conn.send(fake_input, BUTTON, uint_arg(BTN_LEFT), uint_arg(RELEASED))
    elif action == "release" and not args:
        conn.send(fake_input, BUTTON, uint_arg(BTN_LEFT), uint_arg(RELEASED))
    else:
        sys.exit(f"kwin_fake_input: cannot do {action} {args}")
    conn.roundtrip()


def main():
    conn = Connection()
    fake_input = bind_fake_input(conn)
    conn.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        action, *args = line.split()
        perform(conn, fake_input, action, args)
        print("done", flush=True)


if __name__ == "__main__":
    main()
