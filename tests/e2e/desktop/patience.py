# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""The suite's patience and the one wait built on it.

PATIENCE is how many seconds any one wait may take for something the program
or the desktop is to do (a window shown, the keyboard handed over, a server
up, the program ending). It is read from tests/patience.env, the one place it
is set, unless TINTSMITH_PATIENCE_SECONDS is already in the environment.

wait_for(what, predicate, timeout=PATIENCE, detail=None, wake=None) calls
predicate until it returns something truthy and returns that. When the
timeout passes first it raises AssertionError("WHAT never came within N s"),
followed by what detail() returns, if given: what was seen instead. Between
two calls it sleeps a moment, or calls wake(seconds), which returns as soon
as something may have changed (XDisplay waits on X events that way).
"""
import os
import pathlib
import re
import time


def _read_patience():
    if "TINTSMITH_PATIENCE_SECONDS" in os.environ:
        return float(os.environ["TINTSMITH_PATIENCE_SECONDS"])
    env_file = pathlib.Path(__file__).resolve().parents[2] / "patience.env"
    match = re.search(r"^export TINTSMITH_PATIENCE_SECONDS=(\d+)$", env_file.read_text(), re.MULTILINE)
    return float(match.group(1))


PATIENCE = _read_patience()
# How often a predicate is asked again when nothing wakes the wait earlier.
TICK = 0.02


def wait_for(what, predicate, timeout=PATIENCE, detail=None, wake=None):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        left = deadline - time.monotonic()
        if left <= 0:
            message = f"{what} never came within {timeout:g} s"
            if detail is not None:
                message += "\n" + str(detail())
            raise AssertionError(message)
        if wake is None:
            time.sleep(min(TICK, left))
        else:
            wake(min(TICK * 5, left))
