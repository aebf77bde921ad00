/*
 * Builds the windows' two icons, each from a small and a large XPM picture compiled into the
 * program, so no image files are needed at run time.
 */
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
    icon.addPixmap(QPixmap(small));
    icon.addPixmap(QPixmap(large));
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
