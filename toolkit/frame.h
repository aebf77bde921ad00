// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QGroupBox>

// A captioned frame whose etched border runs through the middle of its
// caption, the caption breaking the line near the left edge. The layout
// tables place controls 16 pixels below a frame's top, clear of such a
// border; a style's own group box may put the border lower (Fusion puts the
// caption above it), so the frame paints itself from the palette. It stays
// a QGroupBox, so assistive technology still meets a grouping named by the
// caption. The caption is not the group box's title: Qt has a titled group
// box label every control inside it, and screen readers then take the texts
// in a frame for captions and do not read them with a window's texts (an
// About window's notes, for instance).
class Frame : public QGroupBox {
    Q_OBJECT

public:
    Frame(const QString &caption, QWidget *parent);

    const QString &caption() const { return captionText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString captionText;
};
