// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "colourdialog.h"

#include "keyboardkeeper.h"
#include "paletteswatch.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Rows 1-47 fill eight columns top to bottom, six to a column, except the
// seventh, which holds five; rows 48-62 are the grey ramp.
constexpr std::array basicColumnLengths{6, 6, 6, 6, 6, 6, 5, 6};
// The sum of the column lengths: seven columns of six and one of five, 42 + 5 = 47. The two must
// agree, or the fill in buildSwatches() would index past the lengths.
constexpr std::size_t basicCount = 47;
constexpr QSize basicSize(28, 22);
constexpr QSize greySize(16, 22);

} // namespace

// The result starts as the current colour, so OK with no swatch checked hands that colour back
// unchanged.
ColourDialog::ColourDialog(QWidget *parent, ColourValueType current, bool preventFullOpen)
    : QDialog(parent),
      chosen(current)
{
    setWindowTitle(QStringLiteral("Color"));
    // Modal to the window it belongs to only: an open About window stays usable.
    setWindowModality(Qt::WindowModal);
    keepKeyboardWhileOpen(this);

    auto *basicArea = new QWidget(this);
    auto *greyArea = new QWidget(this);
    buildSwatches(basicArea, greyArea);

    auto *defineCustomColours = new QPushButton(QStringLiteral("&Define Custom Colors >>"), this);
    // Buttons in a QDialog are auto-default: with the focus, this one would otherwise take Enter
    // away from OK.
    defineCustomColours->setAutoDefault(false);
    defineCustomColours->setEnabled(!preventFullOpen);
    connect(defineCustomColours, &QPushButton::clicked, this, &ColourDialog::openFullEditor);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (auto *swatch = qobject_cast<PaletteSwatch *>(selection.checkedButton()))
            chosen = swatch->colour();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its size from the layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("Basic colors:"), this));
    layout->addWidget(basicArea);
    layout->addWidget(new QLabel(QStringLiteral("Greys:"), this));
    layout->addWidget(greyArea);
    layout->addWidget(defineCustomColours);
    layout->addWidget(buttons);

    // A colour that occurs twice in the palette selects its first swatch; one outside the palette
    // selects none.
    const auto currentSwatch = std::ranges::find(swatches, current, &PaletteSwatch::colour);
    select(currentSwatch != swatches.end() ? *currentSwatch : nullptr);
}

void ColourDialog::buildSwatches(QWidget *basicArea, QWidget *greyArea)
{
    auto *basicGrid = new QGridLayout(basicArea);
    basicGrid->setContentsMargins(0, 0, 0, 0);
    basicGrid->setSpacing(4);
    auto *greyRow = new QHBoxLayout(greyArea);
    greyRow->setContentsMargins(0, 0, 0, 0);
    greyRow->setSpacing(2);

    // Checking one swatch unchecks the one before, so select() need not clear it.
    selection.setExclusive(true);
    std::size_t column = 0;
    int row = 0;
    for (std::size_t i = 0; i < paletteTable.size(); ++i) {
        const bool basic = i < basicCount;
        auto *swatch = new PaletteSwatch(paletteTable[i], basic ? basicSize : greySize, basic ? basicArea : greyArea);
        swatch->setFocusPolicy(Qt::ClickFocus);
        if (basic) {
            basicGrid->addWidget(swatch, row, static_cast<int>(column));
            // Entries 0-5 fill the first column and entry 6 starts the second. The short seventh
            // column takes entries 36-40, so entry 41 is already the top of the eighth.
            if (++row == basicColumnLengths[column]) {
                row = 0;
                ++column;
            }
        } else {
            greyRow->addWidget(swatch);
        }
        selection.addButton(swatch);
        swatches << swatch;
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { select(swatch); });
        connect(swatch, &PaletteSwatch::arrowPressed, this, [this, swatch](int key) { moveSelection(swatch, key); });
        // This accept() does not pass through the OK button's handler, so the colour is stored
        // here first.
        connect(swatch, &PaletteSwatch::doubleClicked, this, [this, swatch] {
            select(swatch);
            chosen = swatch->colour();
            accept();
        });
    }
}

// With null, just the tab stop moves: no swatch is checked or focused. The list must not be empty,
// as first() needs an element.
void ColourDialog::select(PaletteSwatch *swatch)
{
    // Only the selected swatch (or the first, when none is) is a tab stop, so
    // Tab moves between the palette and the buttons.
    PaletteSwatch *tabStop = swatch ? swatch : swatches.first();
    for (PaletteSwatch *each : std::as_const(swatches))
        each->setFocusPolicy(each == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (!swatch)
        return;
    swatch->setChecked(true);
    swatch->setFocus();
}

// Centres are compared in the dialog's coordinates, not the parents', so the arrows can cross
// between the basic grid and the grey row.
void ColourDialog::moveSelection(PaletteSwatch *from, int key)
{
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1 : -1;
    const QPoint origin = from->mapTo(this, from->rect().center());

    // The nearest swatch that way, preferring one in line with this one.
    PaletteSwatch *best = nullptr;
    // Tuples compare left to right and false sorts before true: swatches in line win, then the
    // shortest way along, then the least sideways offset. Right from the bottom of the sixth
    // column thus skips the five-high seventh, whose swatches are all out of line, and lands on
    // the bottom of the eighth.
    std::tuple<bool, int, int> bestScore{};
    for (PaletteSwatch *candidate : std::as_const(swatches)) {
        const QPoint offset = candidate->mapTo(this, candidate->rect().center()) - origin;
        const int along = sign * (horizontal ? offset.x() : offset.y());
        const int across = std::abs(horizontal ? offset.y() : offset.x());
        // Drops whatever lies behind or level with the start, the starting swatch itself included,
        // whose offset is 0.
        if (along <= 0)
            continue;
        const int halfSize = (horizontal ? from->height() : from->width()) / 2;
        const std::tuple<bool, int, int> score{across > halfSize, along, across};
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    // At the palette's edge nothing lies that way, and the selection stays.
    if (best)
        select(best);
}

// Cancelling the editor returns to the palette with the result untouched; accepting it closes both
// dialogs.
void ColourDialog::openFullEditor()
{
    const Channels current = ChannelsOf(chosen);
    QColorDialog editor(this);
    editor.setOption(QColorDialog::DontUseNativeDialog);
    editor.setWindowModality(Qt::WindowModal);
    editor.setCurrentColor(QColor(current.red, current.green, current.blue));
    if (editor.exec() != QDialog::Accepted)
        return;
    const QColor picked = editor.selectedColor();
    chosen = ColourValue(static_cast<ChannelValue>(picked.red()), static_cast<ChannelValue>(picked.green()),
                         static_cast<ChannelValue>(picked.blue()));
    // Closes directly rather than through the OK button, whose handler would replace the picked
    // colour with the checked swatch's.
    accept();
}
