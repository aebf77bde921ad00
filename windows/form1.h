// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "form.h"

// The About window: what Tintsmith is for, a plea for donations and how to
// reach its maker. It does not touch the main window.
class Form1 : public Form {
    Q_OBJECT

public:
    Form1();

private:
    void Command1_Click();
};
