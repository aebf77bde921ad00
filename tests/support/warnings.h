// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// Makes any Qt warning fail the running test (row), unless the test expects
// it (QTest::ignoreMessage) or it is one of the offscreen platform's own
// notes that a window call does nothing there. Qt Test forgets the rule after
// each row, so a test sets it where each row starts: MainWindowFixture::create
// does, for every test that builds the main window.
void failOnUnexpectedWarnings();
