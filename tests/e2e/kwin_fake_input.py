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
tests need no Wayland library beyond the compositor; the requests' and
events' numbers and argument types are read from the protocols' own
descriptions, Wayland's core (libwayland-dev) and KDE's fake input
(plasma-wayland-protocols), and the key codes from Linux's input header.
KWin takes the requests only from a client it lets use the protocol: the
tests start it with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. An action is done
once the compositor has answered a sync sent after it, so KWin has handled
all of it.
"""
import os
import re
import socket
import struct
import sys
import xml.etree.ElementTree as ElementTree

PROTOCOLS = ("/usr/share/wayland/wayland.xml", "/usr/share/plasma-wayland-protocols/fake-input.xml")
INPUT_CODES = "/usr/include/linux/input-event-codes.h"
FAKE_INPUT = "org_kde_kwin_fake_input"
FAKE_INPUT_VERSION = 4  # keyboard_key came in version 4
# Keys as xdotool names them whose Linux names differ; the others are
# KEY_ and the name (tab, up, a, f4).
KEY_NAMES = {"alt": "KEY_LEFTALT", "ctrl": "KEY_LEFTCTRL", "shift": "KEY_LEFTSHIFT",
             "return": "KEY_ENTER", "escape": "KEY_ESC"}


def read_interfaces():
    """{interface: {"requests": {name: (opcode, arg types)}, "events": ..., "enums": {name: {entry: value}}}}"""
    interfaces = {}
    for path in PROTOCOLS:
        for interface in ElementTree.parse(path).getroot().iter("interface"):
            messages = {}
            for kind in ("request", "event"):
                messages[kind + "s"] = {
                    message.get("name"): (opcode, [arg.get("type") for arg in message.iter("arg")])
                    for opcode, message in enumerate(interface.iter(kind))}
            messages["enums"] = {enum.get("name"): {entry.get("name"): int(entry.get("value"), 0)
                                                    for entry in enum.iter("entry")}
                                 for enum in interface.iter("enum")}
            interfaces[interface.get("name")] = messages
    return interfaces


def read_input_codes():
    with open(INPUT_CODES, encoding="utf-8") as header:
        return {name: int(value, 0) for name, value in
                re.findall(r"^#define\s+((?:KEY|BTN)_\w+)\s+(0x[0-9a-fA-F]+|\d+)\b", header.read(), re.M)}


def pack_string(data):
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def pack(arg_type, value):
    if arg_type == "fixed":
        return struct.pack("<i", round(value * 256))
    if arg_type == "int":
        return struct.pack("<i", value)
    if arg_type in ("uint", "object", "new_id"):
        return struct.pack("<I", value)
    if arg_type == "string":
        return pack_string(value.encode() + b"\0")
    sys.exit(f"kwin_fake_input: cannot send an argument of type {arg_type}")


def unpack(arg_types, body):
    """The event's arguments, in order."""
    values, at = [], 0
    for arg_type in arg_types:
        if arg_type in ("string", "array"):
            (length,) = struct.unpack_from("<I", body, at)
            data = body[at + 4:at + 4 + length]
            values.append(data[:-1].decode() if arg_type == "string" else data)
            at += 4 + length + (-length % 4)
        else:
            (value,) = struct.unpack_from("<i" if arg_type in ("int", "fixed") else "<I", body, at)
            values.append(value / 256 if arg_type == "fixed" else value)
            at += 4
    return values


class Connection:
    def __init__(self, interfaces):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        path = os.path.join(runtime, os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.pending = b""
        self.interfaces = interfaces
        # The display is object 1; the server wants each new object's id one
        # above the last.
        self.objects = {1: "wl_display"}

    def new_id(self, interface):
        object_id = max(self.objects) + 1
        self.objects[object_id] = interface
        return object_id

    def send(self, object_id, request, *values):
        """Sends a request; a new_id of no fixed interface goes as its interface's name, version and id."""
        opcode, arg_types = self.interfaces[self.objects[object_id]]["requests"][request]
        if "new_id" in arg_types and len(values) > len(arg_types):
            at = arg_types.index("new_id")
            arg_types = arg_types[:at] + ["string", "uint"] + arg_types[at:]
        body = b"".join(pack(arg_type, value) for arg_type, value in zip(arg_types, values, strict=True))
        self.sock.sendall(struct.pack("<II", object_id, (8 + len(body)) << 16 | opcode) + body)

    def events(self):
        """Yields (object id, event name, arguments) for each event as it arrives."""
        while True:
            while len(self.pending) >= 8:
                object_id, word = struct.unpack_from("<II", self.pending)
                size = word >> 16
                if len(self.pending) < size:
                    break
                body, self.pending = self.pending[8:size], self.pending[size:]
                events = self.interfaces[self.objects[object_id]]["events"]
                name, arg_types = next((name, types) for name, (opcode, types) in events.items()
                                       if opcode == word & 0xFFFF)
                yield object_id, name, unpack(arg_types, body)
            data = self.sock.recv(65536)
            if not data:
                sys.exit("kwin_fake_input: the compositor hung up")
            self.pending += data

    def roundtrip(self, on_event=lambda *event: None):
        """Sends a sync and passes every event to on_event until it is done."""
        callback = self.new_id("wl_callback")
        self.send(1, "sync", callback)
        for object_id, name, args in self.events():
            if object_id == 1 and name == "error":
                sys.exit("kwin_fake_input: protocol error: " + args[2])
            if object_id == callback and name == "done":
                return
            on_event(object_id, name, args)


def bind_fake_input(conn):
    """Returns the id of the fake-input object, authenticated."""
    found = {}
    registry = conn.new_id("wl_registry")

    def on_event(object_id, name, args):
        if object_id == registry and name == "global" and args[1] == FAKE_INPUT:
            found["global"] = (args[0], args[2])

    conn.send(1, "get_registry", registry)
    conn.roundtrip(on_event)
    if "global" not in found:
        sys.exit(f"kwin_fake_input: the compositor offers no {FAKE_INPUT}")
    name, version = found["global"]
    if version < FAKE_INPUT_VERSION:
        sys.exit(f"kwin_fake_input: {FAKE_INPUT} version {version}, {FAKE_INPUT_VERSION} needed")
    fake_input = conn.new_id(FAKE_INPUT)
    conn.send(registry, "bind", name, FAKE_INPUT, FAKE_INPUT_VERSION, fake_input)
    conn.send(fake_input, "authenticate", "Tintsmith tests", "drive the program")
    return fake_input


def perform(conn, fake_input, codes, action, args):
    key_state = conn.interfaces["wl_keyboard"]["enums"]["key_state"]
    button_state = conn.interfaces["wl_pointer"]["enums"]["button_state"]
    left = codes["BTN_LEFT"]
    if action == "key" and len(args) == 1:
        keys = [codes[KEY_NAMES.get(name.lower(), "KEY_" + name.upper())] for name in args[0].split("+")]
        for key in keys:
            conn.send(fake_input, "keyboard_key", key, key_state["pressed"])
        for key in reversed(keys):
            conn.send(fake_input, "keyboard_key", key, key_state["released"])
    elif action in ("click", "press") and len(args) == 2:
        conn.send(fake_input, "pointer_motion_absolute", float(args[0]), float(args[1]))
        conn.send(fake_input, "button", left, button_state["pressed"])
        if action == "click":
            conn.send(fake_input, "button", left, button_state["released"])
    elif action == "release" and not args:
        conn.send(fake_input, "button", left, button_state["released"])
    else:
        sys.exit(f"kwin_fake_input: cannot do {action} {args}")
    conn.roundtrip()


def main():
    conn = Connection(read_interfaces())
    codes = read_input_codes()
    fake_input = bind_fake_input(conn)
    conn.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        action, *args = line.split()
        perform(conn, fake_input, codes, action, args)
        print("done", flush=True)


if __name__ == "__main__":
    main()
