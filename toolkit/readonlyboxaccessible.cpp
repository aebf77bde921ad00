// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "readonlyboxaccessible.h"

#include <QLineEdit>

// Answers accessibility queries about a line edit by asking the widget afresh each time, so there
// is no copy of text, caret or selection to keep in step. QAccessibleWidget supplies the general
// part; interface_cast() leads clients to the text methods. Offsets count QString units from 0,
// and an end offset lies just past the last character.
ReadOnlyBoxAccessible::ReadOnlyBoxAccessible(QLineEdit *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QLineEdit *ReadOnlyBoxAccessible::box() const
{
    return static_cast<QLineEdit *>(widget());
}

void *ReadOnlyBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the text interface is a second base with its own address, which a plain
    // this turned into void * would miss.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReadOnlyBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Set without asking the box, since spokenRoleFor() picks this class only for a box that is
    // read-only.
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

QString ReadOnlyBoxAccessible::text(QAccessible::Text type) const
{
    return type == QAccessible::Value ? box()->text() : QAccessibleWidget::text(type);
}

// Without a selection both offsets are 0, not the -1 of selectionStart(); "cd" selected in "abcd"
// gives 2 and 4.
void ReadOnlyBoxAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = box()->hasSelectedText() ? box()->selectionStart() : 0;
    *endOffset = *startOffset + box()->selectionLength();
}

int ReadOnlyBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void ReadOnlyBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ReadOnlyBoxAccessible::removeSelection(int)
{
    box()->deselect();
}

void ReadOnlyBoxAccessible::setSelection(int, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: offsets 2 and 5 become start 2, length 3.
    box()->setSelection(startOffset, endOffset - startOffset);
}

int ReadOnlyBoxAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

void ReadOnlyBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString ReadOnlyBoxAccessible::text(int startOffset, int endOffset) const
{
    return box()->text().mid(startOffset, endOffset - startOffset);
}

int ReadOnlyBoxAccessible::characterCount() const
{
    return static_cast<int>(box()->text().size());
}

QRect ReadOnlyBoxAccessible::characterRect(int offset) const
{
    const QString shown = box()->text();
    // The offset just past the text is a valid caret position but has no character, hence an empty
    // rectangle.
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics = box()->fontMetrics();
    const QRect area = box()->contentsRect().marginsRemoved(box()->textMargins());
    const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
    return {box()->mapToGlobal(local.topLeft()), local.size()};
}

int ReadOnlyBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void ReadOnlyBoxAccessible::scrollToSubstring(int, int) {}

// Whatever the offset asked about, the run spans the whole text: 0 to 2 for "00".
QString ReadOnlyBoxAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
