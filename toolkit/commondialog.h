// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QObject>

#include <cstdint>

class QWidget;

// The colour chooser that sits invisibly on a window. Write Flags before each
// use, then write showColor to Action: the colour dialog opens modally and the
// write returns when the user has closed it. Color is the colour of the last
// dialog closed with OK (0 before the first); a Cancel leaves it as it was.
class CommonDialog : public QObject {
    Q_OBJECT

public:
    static constexpr std::int32_t preventFullOpen = 4; // disables the custom-colour editor's button
    static constexpr std::int16_t showColor = 3;

    explicit CommonDialog(QWidget *owner);

    void setFlags(std::int32_t value) { flags = value; }
    void setAction(std::int16_t action);
    ColourValueType Color() const { return color; }

    // Whether the last dialog was closed with OK rather than cancelled.
    bool closedWithOk() const { return lastClosedWithOk; }

private:
    std::int32_t flags = 0;
    ColourValueType color = 0;
    bool lastClosedWithOk = false;
};
