// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "spokenroles.h"

#include "announcement.h"
#include "form.h"
#include "frame.h"
#include "paletteswatch.h"
#include "readonlyboxaccessible.h"
#include "textbox.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A swatch keeps Qt's button actions and states, spoken as a radio button.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(PaletteSwatch *swatch)
        : QAccessibleWidget(swatch, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<PaletteSwatch *>(widget())->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<PaletteSwatch *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // Its tooltip says what its name says; Qt would speak it again as the description.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Description ? widget()->accessibleDescription() : QAccessibleWidget::text(t);
    }
};

// Qt has every control in a titled frame labelled by the frame. Screen readers
// then take a frame's texts for captions of controls and do not read them
// where they read a window's texts (an About window's notes, for instance).
class FramedLabelAccessible : public QAccessibleWidget {
public:
    explicit FramedLabelAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        QObject *frame = widget()->parentWidget();
        found.removeIf([frame](const auto &relation) {
            return relation.first->object() == frame && (relation.second & QAccessible::Label);
        });
        return found;
    }
};

QAccessibleInterface *spokenRoleFor(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new QAccessibleWidget(form, form->spokenRole());
    if (auto *swatch = qobject_cast<PaletteSwatch *>(object))
        return new SwatchAccessible(swatch);
    if (auto *box = qobject_cast<TextBox *>(object); box && box->isReadOnly())
        return new ReadOnlyBoxAccessible(box);
    if (auto *label = qobject_cast<QLabel *>(object); label && qobject_cast<Frame *>(label->parentWidget()))
        return new FramedLabelAccessible(label);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *notice = dynamic_cast<SpokenNotice *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
#endif
    return nullptr;
}

} // namespace

void installSpokenRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenRoleFor);
        return true;
    }();
    Q_UNUSED(installed);
}
