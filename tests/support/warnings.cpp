// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "warnings.h"

#include <QRegularExpression>
#include <QTest>

void failOnUnexpectedWarnings()
{
    // What the offscreen platform says when asked to raise a window or to
    // pass on its size limits: it has no window manager to tell.
    static const QRegularExpression unexpected(
        QStringLiteral("^(?!This plugin does not support (raise|propagateSizeHints)\\(\\)$)"));
    QTest::failOnWarning(unexpected);
}
