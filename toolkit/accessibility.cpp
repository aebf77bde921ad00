// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "form.h"
#include "textbox.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <utility>

namespace {

// A text box as screen readers see it: what Qt's own line-edit interface
// (QAccessibleLineEdit) gives, but for two things it gets wrong, the same in
// Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13); no Qt bug report found:
// - attributes(offset) gives start = end = offset, a run that ends where it
//   starts, for every character. Orca 43 (Debian 12) then reads the line
//   short of its last character (" 0" as " ", "00" as "0"); Orca 48
//   (Debian 13) reads it whole all the same. Here the text is one run.
// - characterRect() is measured from the widget's edge, not from where the
//   text is drawn, so flat review and magnifiers point beside the character;
//   here it is where QLineEdit draws it, scrolled text too (TextBox).
// Chosen by class, for every text box, so it does not matter which
// accessibility call comes first; the read-only state is read each time.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox *textBox)
        : QAccessibleWidget(textBox, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !box()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State flags = QAccessibleWidget::state();
        flags.readOnly = box()->isReadOnly();
        flags.editable = !box()->isReadOnly();
        flags.selectableText = true;
        return flags;
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? box()->text() : QAccessibleWidget::text(type);
    }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = box()->hasSelectedText() ? box()->selectionStart() : 0;
        *endOffset = *startOffset + box()->selectionLength();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect local = box()->characterRect(offset);
        return local.isNull() ? QRect() : QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }

    // The character shown under the point, or -1 (Qt's own gives the nearest
    // cursor position, which is the next character's right of a middle).
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = box()->mapFromGlobal(point);
        if (!box()->textArea().contains(local))
            return -1;
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (box()->characterRect(offset).contains(local))
                return offset;
        }
        return -1;
    }

    void scrollToSubstring(int, int) override {}

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &inserted) override { replaceText(offset, offset, inserted); }
    void replaceText(int startOffset, int endOffset, const QString &replacement) override
    {
        if (box()->isReadOnly())
            return;
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, replacement));
    }

private:
    TextBox *box() const { return static_cast<TextBox *>(widget()); }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement event (QAccessibleAnnouncementEvent is
// new in 6.8). Screen readers speak a notification as it appears, so the
// message is one that appears and takes no room on the screen.
class SpokenNotice : public QWidget {
public:
    explicit SpokenNotice(QWidget *window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("spokenNotice"));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
#endif

QAccessible::Role roleOf(layout::Role role)
{
    switch (role) {
    case layout::Role::Window:
        return QAccessible::Window;
    case layout::Role::Dialog:
        return QAccessible::Dialog;
    }
    return QAccessible::Window;
}

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    // Qt speaks a plain top-level widget as a client area, not as a window.
    if (auto *form = qobject_cast<Form *>(object))
        return new QAccessibleWidget(form, roleOf(form->spokenAs()));
    if (auto *textBox = qobject_cast<TextBox *>(object))
        return new TextBoxAccessible(textBox);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *notice = dynamic_cast<SpokenNotice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
#endif
    return nullptr;
}

// What screen readers are told of the text boxes' focus and selection, put in
// the order they need; what the boxes do is QLineEdit's own. Seen in Qt 6.4.2
// and 6.8.2 alike:
// - QLineEdit selects its whole text when Tab, Backtab or an access key brings
//   the focus, inside its focus-in event, and QWidget::setFocus tells of the
//   focus only after that event. Told of a selection in a box not yet focused,
//   Orca 43 reads the box as fragments (" 0" as " ", "00" as "0 selected").
//   So the box's selection and caret news wait until its focus has been told,
//   or at the latest until the event loop runs again.
// - QLineEdit drops its selection as it loses the focus, and tells so; Orca
//   (43 and 48) then says "Text unselected." of the box being left, whatever
//   has the focus by then. That news is dropped.
namespace spokenorder {

// The handler installed before this one; none means Qt's own bridge.
QAccessible::UpdateHandler passedOn = nullptr;
// The object whose focus screen readers heard of last.
QPointer<QObject> focusTold;
// The focused box whose news waits for its focus to be told, and which news.
QPointer<TextBox> waiting;
bool selectionWaits = false;
bool caretWaits = false;

void order(QAccessibleEvent *event);

void tell(QAccessibleEvent *event)
{
    if (passedOn) {
        passedOn(event);
        return;
    }
    // With no handler installed, Qt hands the event to its bridge itself.
    // The handler installed is put back, which is not this one where another
    // was installed after it and passes events on to it.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

// The waiting news, told as the box stands now.
void tellWaitingNews(TextBox *textBox)
{
    if (selectionWaits) {
        const int start = textBox->hasSelectedText() ? textBox->selectionStart() : -1;
        const int end = textBox->hasSelectedText() ? start + textBox->selectionLength() : -1;
        QAccessibleTextSelectionEvent selected(textBox, start, end);
        selected.setCursorPosition(textBox->cursorPosition());
        tell(&selected);
    }
    if (caretWaits) {
        QAccessibleTextCursorEvent moved(textBox, textBox->cursorPosition());
        tell(&moved);
    }
}

void order(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    if (type == QAccessible::Focus) {
        tell(event);
        focusTold = event->object();
        const QPointer<TextBox> told = std::exchange(waiting, nullptr);
        if (told && told == focusTold)
            tellWaitingNews(told);
        return;
    }
    auto *textBox = qobject_cast<TextBox *>(event->object());
    const bool selectionNews = type == QAccessible::TextSelectionChanged;
    if (textBox && (selectionNews || type == QAccessible::TextCaretMoved)) {
        if (textBox->hasFocus() && focusTold != textBox) {
            if (waiting != textBox) {
                waiting = textBox;
                selectionWaits = false;
                caretWaits = false;
                // Should its focus never be told, the news still goes, a turn of the event loop later.
                QMetaObject::invokeMethod(
                    textBox,
                    [textBox] {
                        if (waiting == textBox) {
                            waiting = nullptr;
                            tellWaitingNews(textBox);
                        }
                    },
                    Qt::QueuedConnection);
            }
            (selectionNews ? selectionWaits : caretWaits) = true;
            return;
        }
        if (selectionNews && !textBox->hasFocus() && !textBox->hasSelectedText())
            return;
    }
    tell(event);
}

} // namespace spokenorder

} // namespace

void installAccessibility()
{
    // Qt asks the factories installed last first, and installs each once.
    QAccessible::installFactory(interfaceFor);
    // The handler is installed once: a second time it would pass events to itself.
    static bool ordered = false;
    if (!ordered)
        spokenorder::passedOn = QAccessible::installUpdateHandler(spokenorder::order);
    ordered = true;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void announce(QWidget *source, const QString &message)
{
    QAccessibleAnnouncementEvent event(source, message);
    QAccessible::updateAccessibility(&event);
}

#else

void announce(QWidget *source, const QString &message)
{
    QWidget *window = source->window();
    auto *notice = dynamic_cast<SpokenNotice *>(
        window->findChild<QWidget *>(QStringLiteral("spokenNotice"), Qt::FindDirectChildrenOnly));
    if (!notice)
        notice = new SpokenNotice(window);
    // Shown again, it appears again: hidden first, or only the first message is spoken.
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
}

#endif
