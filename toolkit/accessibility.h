// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// What screen readers and other assistive technology are told beyond what
// Qt's own accessibility tells them, all of it in accessibility.cpp.

class QString;
class QWidget;

// Tells Qt's accessibility what it cannot know itself: the role each window's
// layout gives it, and the text boxes' text as one run. Called once, right
// after the QApplication is made (the program's start-up, the test fixture).
void installAccessibility();

// Has screen readers speak MESSAGE now, wherever the focus is, as news from
// SOURCE's window; the focus and what is seen stay as they are.
void announce(QWidget *source, const QString &message);
