// SPDX-License-Identifier: MIT
#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace ovrin {
namespace {

// The dynamic property that tells the factory below which interface a widget gets.
constexpr char kKindProperty[] = "ovrinAccessibleKind";
enum Kind : int { kPlain = 0, kClickingButton = 1, kStatusLine = 2, kAnnouncement = 3, kPlainArea = 4 };

// A check box or radio button whose toggle action is a click.
class ClickingButtonAccessible : public QAccessibleWidget {
public:
    explicit ClickingButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button,
                            qobject_cast<QRadioButton*>(button) ? QAccessible::RadioButton : QAccessible::CheckBox)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            text = Button()->text();
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        return text;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) names << toggleAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != toggleAction()) {
            QAccessibleWidget::doAction(actionName);
        } else if (widget()->isEnabled()) {
            Button()->click();
        }
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        return actionName == toggleAction() ? QStringList{QStringLiteral("Space")}
                                            : QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The status line: a notification named by its caption, its text the description.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// An announcement: a notification named by what the label shows, the details its description.
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A plain area: its name and description, no role a screen reader speaks.
class PlainAreaAccessible : public QAccessibleWidget {
public:
    explicit PlainAreaAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object)
{
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    switch (object->property(kKindProperty).toInt()) {
        case kClickingButton:
            if (auto* button = qobject_cast<QAbstractButton*>(object)) return new ClickingButtonAccessible(button);
            return nullptr;
        case kStatusLine:
            if (auto* label = qobject_cast<QLabel*>(object)) return new StatusLineAccessible(label);
            return nullptr;
        case kAnnouncement:
            if (auto* label = qobject_cast<QLabel*>(object)) return new AnnouncementAccessible(label);
            return nullptr;
        case kPlainArea:
            return new PlainAreaAccessible(static_cast<QWidget*>(object));
        default:
            return nullptr;
    }
}

// Factories installed later are asked first, so this one comes after the application's own,
// which the application object installs when it is made. Qt asks for a widget's interface as soon
// as its text is set, even in its constructor, and keeps what it got: one made before the mark is
// dropped, so that the next question comes here.
void Mark(QWidget& widget, Kind kind)
{
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    (void)installed;
    widget.setProperty(kKindProperty, static_cast<int>(kind));
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&widget);
    const bool ours = dynamic_cast<ClickingButtonAccessible*>(current) != nullptr ||
                      dynamic_cast<StatusLineAccessible*>(current) != nullptr ||
                      dynamic_cast<AnnouncementAccessible*>(current) != nullptr ||
                      dynamic_cast<PlainAreaAccessible*>(current) != nullptr;
    if (current != nullptr && !ours) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

}  // namespace

void ClickOnAccessibleToggle(QAbstractButton& button)
{
    Mark(button, kClickingButton);
}

void MarkAsStatusLine(QLabel& label)
{
    Mark(label, kStatusLine);
}

void MarkAsAnnouncement(QLabel& label)
{
    Mark(label, kAnnouncement);
}

void MarkAsPlainArea(QWidget& widget)
{
    Mark(widget, kPlainArea);
}

// A command writes several texts in a row while it holds the thread, and a screen reader reads
// the description only when it comes to the event: the texts of one run of the event loop are
// announced once, with the last of them.
void AnnounceStatus(QLabel& label)
{
    constexpr char kPending[] = "ovrinAnnouncementPending";
    if (label.property(kPending).toBool()) return;
    label.setProperty(kPending, true);
    QTimer::singleShot(0, &label, [&label, kPending] {
        label.setProperty(kPending, false);
        if (label.text().isEmpty() || !label.isVisible()) return;
        QAccessibleEvent description(&label, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
        QAccessibleEvent shown(&label, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

}  // namespace ovrin
