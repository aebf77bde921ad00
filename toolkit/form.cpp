// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "form.h"

#include "fonts.h"
#include "frame.h"
#include "modality.h"
#include "pushbutton.h"
#include "scrollbar.h"
#include "textbox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace {

// With CustomizeWindowHint the title bar has only the parts named here, so no window gets a
// maximize button, which would clash with the fixed size the constructor sets.
Qt::WindowFlags flagsFor(layout::TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (buttons == layout::TitleButtons::MinimizeAndClose)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

QRect pixelRect(int left, int top, int width, int height)
{
    using layout::pixels;
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

QLabel *createLabel(const layout::Control &row, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(row.caption), parent);
    // Left to guess, QLabel would take a caption that looks like markup for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(row.settings.wordWrap);
    label->setAlignment((row.settings.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

ScrollBar *createScrollBar(const layout::Control &row, QWidget *parent)
{
    auto *bar = new ScrollBar(parent);
    if (const auto &settings = row.settings.bar) {
        // The range goes in before the value: a slider clamps the value to the range it has at
        // that moment, and a value cut then stays cut.
        bar->setRange(settings->minimum, settings->maximum);
        bar->setSingleStep(settings->smallChange);
        bar->setPageStep(settings->largeChange);
        bar->setValue(settings->value);
    }
    return bar;
}

QWidget *createLine(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(1);
    return rule;
}

// Makes the widget for one row; its name, place and fonts are set by buildControls, which uses the
// result without a null check, so a new kind needs its own case here.
QWidget *createControl(const layout::Control &row, QWidget *parent)
{
    const QString caption = QString::fromLatin1(row.caption);
    switch (row.kind) {
    case layout::Kind::Label:
        return createLabel(row, parent);
    case layout::Kind::HScrollBar:
        return createScrollBar(row, parent);
    case layout::Kind::TextBox: {
        auto *box = new TextBox(parent);
        box->setReadOnly(row.settings.readOnly);
        return box;
    }
    case layout::Kind::PushButton: {
        auto *button = new PushButton(parent);
        button->setText(caption);
        return button;
    }
    case layout::Kind::Frame:
        return new Frame(caption, parent);
    case layout::Kind::Line:
        return createLine(parent);
    }
    return nullptr;
}

bool takesFocus(const QWidget *widget)
{
    // Tests the one bit: StrongFocus and WheelFocus include TabFocus, ClickFocus and NoFocus do
    // not.
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

Form::Form(const layout::Window &window, std::span<const layout::Control> controls)
    : QWidget(nullptr, flagsFor(window.buttons)),
      role(window.role)
{
    setObjectName(QString::fromLatin1(window.name));
    // An accepted close also deletes the form, so it must live on the heap, and whoever keeps a
    // pointer to it needs one that notices, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(window.caption));
    setWindowIcon(window.icon());
    setFont(fontFor(window.font));
    const QRect client = pixelRect(window.left, window.top, window.width, window.height);
    setGeometry(client);
    setFixedSize(client.size());
    buildControls(controls);
}

// Works in three passes: make the widgets in row order, sort them by tab index to chain the focus,
// then pair labels with controls. A container's row must come before the rows inside it, since
// their parent has to exist already.
void Form::buildControls(std::span<const layout::Control> controls)
{
    std::vector<std::pair<const layout::Control *, QWidget *>> built;
    for (const layout::Control &row : controls) {
        QWidget *parent = row.inside ? control<QWidget>(row.inside) : this;
        QWidget *widget = createControl(row, parent);
        widget->setObjectName(QString::fromLatin1(row.name));
        QRect rect = pixelRect(row.left, row.top, row.width, row.height);
        // A height that converts to 0 pixels would leave nothing to draw.
        if (row.kind == layout::Kind::Line)
            rect.setHeight(std::max(rect.height(), 1));
        widget->setGeometry(rect);
        if (row.settings.font)
            widget->setFont(fontFor(*row.settings.font));
        if (row.settings.spokenName)
            widget->setAccessibleName(QString::fromLatin1(row.settings.spokenName));
        built.emplace_back(&row, widget);
    }

    // Stable, so rows with equal tab indexes keep their layout order.
    std::ranges::stable_sort(built, {}, [](const auto &entry) { return entry.first->tab; });
    QWidget *previous = nullptr;
    for (auto [row, widget] : built) {
        // Scroll bars and text boxes overlap some labels and must be drawn over them.
        if (row->kind == layout::Kind::Label)
            widget->lower();
        if (row->tab == layout::noTabIndex || !takesFocus(widget))
            continue;
        // Links neighbours pairwise: for A, B, C the calls are (A, B), then (B, C), and A becomes
        // firstInTabOrder.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            firstInTabOrder = widget;
        previous = widget;
    }

    // A label's access key moves the focus to the next control in tab order.
    for (auto it = built.begin(); it != built.end(); ++it) {
        auto *label = qobject_cast<QLabel *>(it->second);
        if (!label || !label->text().contains(QLatin1Char('&')))
            continue;
        // Relies on the sort above: for a label at tab 3 the search starts at the entry after it
        // and passes over whatever Tab cannot reach. With none left, the label gets no buddy and
        // its key does nothing.
        const auto next = std::find_if(std::next(it), built.end(), [](const auto &entry) {
            return entry.first->tab != layout::noTabIndex && takesFocus(entry.second);
        });
        if (next != built.end())
            label->setBuddy(next->second);
    }
}

void Form::showEvent(QShowEvent *event)
{
    // Sent before the window reaches the screen, so it is never seen unfilled.
    if (!loaded && !event->spontaneous()) {
        // Set before Load() runs, so a show event arriving during it cannot start it a second
        // time. Later shows skip this block, leaving the focus where it was.
        loaded = true;
        Load();
        if (firstInTabOrder)
            firstInTabOrder->setFocus();
    }
    QWidget::showEvent(event);
}

void Form::Show()
{
    // A minimized window stays minimized through show() and raise().
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form::Unload()
{
    // Goes through closeEvent, so this too is refused while a modal dialog blocks the window.
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    // A modal dialog of this window's runs its event loop inside one of the
    // window's handlers, and is freed when that handler returns: the window
    // stays until then, whatever asks it to go.
    if (blockedByModalDialog(this)) {
        // An ignored event makes close() return false and keeps WA_DeleteOnClose from deleting the
        // form.
        event->ignore();
        return;
    }
    // Deletion is deferred to the event loop, so the object outlives its close for a while; the
    // flag tells such a form from a live one.
    unloaded = true;
    event->accept();
}
