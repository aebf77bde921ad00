// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// Has screen readers speak MESSAGE now, wherever the focus is, as news from
// SOURCE's window; the focus and what is seen stay as they are.
void announce(QWidget *source, const QString &message);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 there is no announcement event. Screen readers speak a
// notification as it appears, so the message is one that appears and takes no
// room on the screen.
// (No Q_OBJECT: moc would see this class on every Qt release.)
class SpokenNotice : public QWidget {
public:
    explicit SpokenNotice(QWidget *window);
};
#endif
