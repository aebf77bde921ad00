// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

class QWidget;

// The names of the window's labels, push buttons and frames whose caption
// does not fit inside them in the font they are drawn with: a label's
// wrapped text must lie in its contents, a button's text and a frame's title
// leave a margin of 8 pixels. Empty when every caption fits.
QStringList captionsThatDoNotFit(const QWidget *window);
