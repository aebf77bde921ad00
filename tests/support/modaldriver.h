// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace modaldriver {

// Runs the action on the next modal dialog once it is open and exposed, from
// inside the dialog's own event loop, and cancels the dialog if the action left
// it open. Returns a flag that turns true when it ran. When no dialog opens in
// time it gives up and the flag stays false.
std::shared_ptr<bool> whenModalOpens(std::function<void(QDialog *)> action, int giveUpAfterMs = 5000);

} // namespace modaldriver
