# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
"""What the desktop tests share, one job to a module.

patience   the one patience value and wait_for, the wait every test uses
processes  the programs a test starts (Program) and require_tools
xserver    an Xvfb of the test's own, XDisplay (queries and waits over
           python3-xlib) and FocusLog (where the keyboard went, with times)
keys       keys and clicks sent through the X server, as a user's devices do
clipboard  the X clipboard, by which the tests read the program's boxes
atspi      the AT-SPI bus a screen reader would use
tintsmith  the program under test as a user sees it: its windows, where its
           controls are, and reading its boxes
"""
