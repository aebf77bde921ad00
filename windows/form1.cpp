// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "form1.h"

#include "form1layout.h"

#include <QPushButton>

Form1::Form1()
    : Form(form1Layout::window, form1Layout::controls)
{
    // The base constructor has already built the controls, so Command1 can be looked up here by
    // its layout name.
    connect(control<QPushButton>("Command1"), &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click()
{
    Unload();
}
