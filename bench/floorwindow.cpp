// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// The floor, the yardstick: the least Qt Widgets window with the main
// window's controls (three horizontal scroll bars, eight line edits, four push
// buttons, two group boxes, the labels and the lines), its fixed size and its
// font, and no behaviour. What the toolkit costs before Tintsmith adds anything.

#include "floorwindow.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <array>

void buildFloor(QWidget &window)
{
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(184, 36, 379, 407);
    window.setFixedSize(379, 407);
    // The face the main window shows, asked for by its name: the least a
    // program can ask of Qt's font matching for it.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    window.setFont(font);

    auto *rgb = new QGroupBox(QStringLiteral("Current RGB Values:"), &window);
    rgb->setGeometry(24, 160, 161, 89);
    auto *hex = new QGroupBox(QStringLiteral("Current Hex Value:"), &window);
    hex->setGeometry(200, 160, 153, 89);
    const std::array barLabels{"&Red", "&Green", "&Blue"};
    for (int i = 0; i < 3; ++i) {
        (new QLabel(QString::fromLatin1(barLabels[static_cast<std::size_t>(i)]), &window))
            ->setGeometry(16, 80 + 24 * i, 49, 17);
        auto *bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setGeometry(56, 80 + 24 * i, 305, 17);
        bar->setRange(0, 255);
        bar->setPageStep(10);
        (new QLabel(QStringLiteral("Red   "), rgb))->setGeometry(8, 16 + 24 * i, 41, 17);
        auto *decimal = new QLineEdit(rgb);
        decimal->setGeometry(48, 16 + 24 * i, 81, 19);
        (new QLabel(QStringLiteral("Red"), hex))->setGeometry(8, 16 + 24 * i, 33, 17);
        auto *pair = new QLineEdit(hex);
        pair->setGeometry(48, 16 + 24 * i, 73, 19);
        if (i == 0) {
            decimal->setObjectName(QStringLiteral("redDecimal"));
            pair->setObjectName(QStringLiteral("redHex"));
        }
    }
    auto *swatch = new QLineEdit(&window);
    swatch->setObjectName(QStringLiteral("swatch"));
    swatch->setGeometry(16, 16, 345, 57);
    (new QLineEdit(&window))->setGeometry(232, 320, 105, 19);
    auto *instructions = new QLabel(QStringLiteral("After you have adjusted the red, green and blue slide bars to the "
                                                   "color you what, click the \"SHOW ME CODE\" button to see the "
                                                   "number code."),
                                    &window);
    instructions->setWordWrap(true);
    instructions->setGeometry(8, 264, 361, 41);
    (new QLabel(QStringLiteral("HTML Code:"), &window))->setGeometry(160, 320, 73, 17);
    (new QPushButton(QStringLiteral("&SHOW ME CODE"), &window))->setGeometry(8, 312, 137, 25);
    (new QPushButton(QStringLiteral("&Close"), &window))->setGeometry(8, 360, 97, 33);
    (new QPushButton(QStringLiteral("Color &Palette"), &window))->setGeometry(136, 360, 105, 33);
    (new QPushButton(QStringLiteral("&About"), &window))->setGeometry(272, 360, 97, 33);
    for (int y : {256, 344}) {
        auto *rule = new QFrame(&window);
        rule->setFrameShape(QFrame::HLine);
        rule->setGeometry(8, y, 360, 1);
    }
}
