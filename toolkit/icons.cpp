// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "icons.h"

#include <QPixmap>

namespace {

#include "cup-16.xpm"
#include "cup-32.xpm"
#include "lightning-16.xpm"
#include "lightning-32.xpm"

QIcon fromPictures(const char *const *small, const char *const *large)
{
    QIcon icon;
    for (const QPixmap &picture : {QPixmap(small), QPixmap(large)}) {
        icon.addPixmap(picture);
        // Screens scaled by 1.5 or 2 get the picture's own pixels enlarged, not blurred.
        for (const int percent : {150, 200}) {
            const int size = picture.width() * percent / 100;
            icon.addPixmap(picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
    return icon;
}

} // namespace

namespace icons {

QIcon lightning()
{
    return fromPictures(lightning_16, lightning_32);
}

QIcon cup()
{
    return fromPictures(cup_16, cup_32);
}

} // namespace icons
