// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "form.h"
#include "textbox.h"

#include <QAccessibleWidget>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// A text box as screen readers see it: what Qt's own line-edit interface
// (QAccessibleLineEdit) gives, but for two things it gets wrong, the same in
// Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13); no Qt bug report found:
// - attributes(offset) gives start = end = offset, a run that ends where it
//   starts, for every character. Orca 43 (Debian 12) then reads the line
//   short of its last character (" 0" as " ", "00" as "0"); Orca 48
//   (Debian 13) reads it whole all the same. Here the text is one run.
// - characterRect() is measured from the widget's edge, not from where the
//   text is drawn, so flat review and magnifiers point beside the character.
// Chosen by class, for every text box, so it does not matter which
// accessibility call comes first; the read-only state is read each time.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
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
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !box()->isReadOnly();
        state.selectableText = true;
        return state;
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
        const QString shown = box()->text();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect area = textArea();
        const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
        return {box()->mapToGlobal(local.topLeft()), local.size()};
    }

    // The character under the point, or -1 (Qt's own gives the nearest
    // cursor position, which is the next character's right of a middle).
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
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
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (box()->isReadOnly())
            return;
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    TextBox *box() const { return static_cast<TextBox *>(widget()); }

    // Where the box draws its text, as QLineEdit lays it out: inside the
    // style's contents rectangle, the text margins and Qt's fixed two-pixel
    // margin on either side.
    QRect textArea() const
    {
        QStyleOptionFrame frame;
        frame.initFrom(box());
        frame.lineWidth =
            box()->hasFrame() ? box()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box()) : 0;
        frame.state |= QStyle::State_Sunken;
        const QRect contents = box()->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box());
        constexpr int qlineeditHorizontalMargin = 2;
        return contents.marginsRemoved(box()->textMargins())
            .adjusted(qlineeditHorizontalMargin, 0, -qlineeditHorizontalMargin, 0);
    }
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
    if (auto *box = qobject_cast<TextBox *>(object))
        return new TextBoxAccessible(box);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *notice = dynamic_cast<SpokenNotice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
#endif
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt asks the factories installed last first, and installs each once.
    QAccessible::installFactory(interfaceFor);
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
