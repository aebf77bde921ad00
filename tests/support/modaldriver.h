// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "patience.h"

#include <functional>
#include <memory>

class QDialog;

namespace modaldriver {

// Runs the action on the next modal dialog once it is open and has the focus,
// from inside the dialog's own event loop, and cancels the dialog if the action
// left it open. Returns a flag that turns true when the action ran. The watch
// lasts while the caller holds the flag. A dialog that does not open in time,
// never takes the focus, or stays open fails the test where the watch was
// armed, and is closed so that the test goes on. The caller's place comes
// from the compiler's builtins rather than std::source_location, which
// Debian 12's clang 14 lacks with its libstdc++ 12: that needs the builtin
// __builtin_source_location, new in clang 15.
[[nodiscard]] std::shared_ptr<bool> whenModalOpens(std::function<void(QDialog *)> action,
                                                   int giveUpAfterMs = patienceMs, const char *file = __builtin_FILE(),
                                                   int line = __builtin_LINE());

// For a check that nothing modal opens: closes any modal window that opens
// while the caller holds the flag, which then turns true.
[[nodiscard]] std::shared_ptr<bool> closeAnyModalOpening();

} // namespace modaldriver
