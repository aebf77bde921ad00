// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "announcement.h"

#include <QAccessible>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Makes screen readers speak a message, from Qt 6.8 by an announcement event, before that by a
// zero-size child widget carrying the message as its accessible name.
void announce(QWidget *source, const QString &message)
{
    QAccessibleAnnouncementEvent event(source, message);
    QAccessible::updateAccessibility(&event);
}

#else

SpokenNotice::SpokenNotice(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("spokenNotice"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void announce(QWidget *source, const QString &message)
{
    QWidget *window = source->window();
    auto *notice = dynamic_cast<SpokenNotice *>(
        window->findChild<QWidget *>(QStringLiteral("spokenNotice"), Qt::FindDirectChildrenOnly));
    if (!notice)
        notice = new SpokenNotice(window);
    // Each window keeps one notice; still visible from the last message, it would not appear anew
    // on show().
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
}

#endif
