# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The Orca screen reader on an AT-SPI session, and what it says.

start_orca(session, deadline) starts Orca with settings, a speech server and
sockets of its own under the session's folder, and returns an Orca once it
has said "Screen reader on". There is no sound card: the speech server plays
to libao's null driver, where its default (PulseAudio) would leave Orca
waiting for every utterance. Orca's debug log holds each utterance as a
"SPEECH OUTPUT:" line; Orca buffers that log unless it writes to a terminal,
which script(1) gives it. DEADLINE (time.monotonic) ends every wait, so the
whole run fails saying where it was before CTest's timeout would end it
without a word.

An Orca listens in steps:
  .expect_said(what, pattern)  waits for Orca to say what PATTERN (a regular
      expression over the step's utterances joined by " / ") matches, then
      closes the step: presses the sentinel key and waits for Orca's answer,
      so that the step holds everything Orca said before it, even what it
      said just after the match. Returns the step's text (.step).
  .press_and_expect(send, key, what, pattern)  send(key), then expect_said
  .spoken()                    every utterance so far
  .transcript()                all of them, for the report
The sentinel is a key Tintsmith ignores and no step presses: the right
Shift, which Orca echoes (on Xvfb "left shift" too); Orca 49 and later echo
no key there, so from 49 on it is Orca's own command that says the time
(Orca+T, Insert and T).
"""
import re
import subprocess
import time

from .patience import PATIENCE
from .processes import Program, require_tools

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'( *\{.*\})?\r?$")


def orca_major_version():
    # From the package: Orca 51 has no --version, and starts.
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "orca"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    match = re.match(r"\d+", result.stdout.decode())
    return int(match.group()) if match else 0


class Orca:
    def __init__(self, session, deadline):
        home = session.dir / "orca"
        (home / "prefs").mkdir(parents=True)
        (home / "config" / "speech-dispatcher").mkdir(parents=True)
        (home / "runtime").mkdir(mode=0o700)
        (home / "config" / "speech-dispatcher" / "speechd.conf").write_text('AudioOutputMethod "libao"\n')
        (home / ".libao").write_text("default_driver=null\n")
        self.deadline = deadline
        self.log = session.dir / "orca.log"
        env = {**session.env, "HOME": home, "XDG_CONFIG_HOME": home / "config", "XDG_RUNTIME_DIR": home / "runtime"}
        self.program = Program.start(["script", "-qfec", f"orca -u '{home / 'prefs'}' --debug-file /dev/stdout",
                                      "/dev/null"], env=env, log=self.log)
        if orca_major_version() >= 49:
            self.sentinel_key, self.sentinel, self.sentinel_words = "Insert+t", r"[0-9]:[0-9][0-9]", r"[0-9]:[0-9][0-9]"
        else:
            self.sentinel_key, self.sentinel = "Shift_R", r"^right shift *$"
            self.sentinel_words = r"^((left|right) )?shift *$"
        self.heard = 0  # utterances that an earlier step has taken
        self.step = ""  # what Orca said for the last step, its utterances joined by " / "
        self.current = "starting"
        self.wait("Orca started: Orca saying /Screen reader on/", lambda: "Screen reader on" in self.new_speech())

    def spoken(self):
        lines = self.log.read_text(errors="replace").splitlines()
        return [match.group(1) for match in map(SPEECH.search, lines) if match]

    def new_speech(self):
        return " / ".join(self.spoken()[self.heard:])

    def transcript(self):
        return "Orca said:\n" + "\n".join(f"    {line}" for line in self.spoken())

    def log_tail(self, lines=40):
        return "\n".join(self.log.read_text(errors="replace").splitlines()[-lines:])

    def wait(self, what, predicate):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise AssertionError(f"the whole run: not done by its deadline, at: {what}")
        try:
            return self.program.wait(what, predicate, timeout=min(PATIENCE, left))
        except AssertionError as failure:
            raise AssertionError(f"{failure}\nwhat Orca wrote last:\n{self.log_tail()}") from None

    def sentinel_end(self):
        """How many utterances there are up to the sentinel's answer after the last step, once Orca has said it."""
        for number, line in enumerate(self.spoken()[self.heard:], start=self.heard + 1):
            if re.search(self.sentinel, line.lower()):
                return number
        return None

    def expect_said(self, send, what, pattern):
        self.current = what
        self.wait(f"{what}: Orca saying /{pattern}/", lambda: re.search(pattern, self.new_speech()))
        send(self.sentinel_key)
        end = self.wait(f"{what}: Orca answering the sentinel key ({self.sentinel_key}) after the step",
                        self.sentinel_end)
        utterances = [line for line in self.spoken()[self.heard:end - 1]
                      if not re.search(self.sentinel_words, line, re.IGNORECASE)]
        self.step = " / ".join(utterances)
        self.heard = end
        print(f"ok   {what}")
        return self.step

    def press_and_expect(self, send, key, what, pattern):
        send(key)
        return self.expect_said(send, what, pattern)


def start_orca(session, deadline):
    require_tools("orca", "speech-dispatcher", "script")
    return Orca(session, deadline)
