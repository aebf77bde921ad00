// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QStyle>

class QScrollBar;

// Drives a scroll bar with the mouse the way a user does, finding where to
// press from the style rather than from guessed pixels.
namespace scrollbardriver {

QPoint centreOf(QScrollBar *bar, QStyle::SubControl part);
void click(QScrollBar *bar, QStyle::SubControl part);

// Presses the thumb, moves it to each given value's position in turn, then
// lets it go at the last one.
void dragThumbThrough(QScrollBar *bar, std::initializer_list<int> values);

} // namespace scrollbardriver
