// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>

#include <memory>

class QWindow;

namespace typeahead {

// One key as the keyboard gives it.
struct Stroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Strokes = QList<Stroke>;

// Keys typed into WINDOW while the program was busy: each press and release
// waits in the queue and is handed to Qt in its turn, as the window system
// hands it over (access keys first, and none for a window that a modal
// dialog blocks), by whichever event loop runs then: a dialog's own, once one
// has opened. Keys for a window that has gone meanwhile are lost. Returns a
// flag that turns true once every key has been handled.
std::shared_ptr<bool> typeAhead(QWindow *window, const Strokes &strokes);

} // namespace typeahead
