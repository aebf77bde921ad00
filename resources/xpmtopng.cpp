// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Build-time helper: writes an XPM picture out as PNG for the icon theme, so
// the 16-colour pictures stay the one source of the icons.
// Usage: xpmtopng IN.xpm OUT.png

#include <QImage>

#include <cstdio>

// cppcheck-suppress constParameter ; main has the parameters the language gives it
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xpmtopng IN.xpm OUT.png\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]), "XPM");
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
