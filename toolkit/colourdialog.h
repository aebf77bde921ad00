// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QButtonGroup>
#include <QDialog>

class PaletteSwatch;

// The colour dialog: the palette's 62 colours as swatches, OK and Cancel, and
// a button that opens Qt's full colour editor unless that is prevented.
class ColourDialog : public QDialog {
    Q_OBJECT

public:
    ColourDialog(QWidget *parent, ColourValueType current, bool preventFullOpen);

    // The colour confirmed with OK.
    ColourValueType chosenColour() const { return chosen; }

private:
    void buildSwatches(QWidget *basicArea, QWidget *greyArea);
    void select(PaletteSwatch *swatch);
    void moveSelection(PaletteSwatch *from, int key);
    void openFullEditor();

    QList<PaletteSwatch *> swatches;
    QButtonGroup selection;
    ColourValueType chosen;
};
