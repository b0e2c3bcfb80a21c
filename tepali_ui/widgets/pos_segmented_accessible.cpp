/*
 * Presents a segmented control to assistive technology as a group of radio buttons. The factory
 * answers for a PosSegmented and for the buttons directly inside it, and returns null for other
 * objects, which leaves them to the other factories. The group looks its buttons up at each call
 * and keeps no list that could go stale.
 */
#include "tepali_ui/widgets/pos_segmented_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include "tepali_ui/widgets/pos_segmented.h"

namespace tepali {

namespace {

/// The control: a group whose children are its segments only (the sliding marker is decoration).
class SegmentedGroup : public QAccessibleWidget {
public:
    explicit SegmentedGroup(QWidget* control)
        : QAccessibleWidget(control, QAccessible::Grouping) {}

    int childCount() const override { return static_cast<int>(segments().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAbstractButton*> all = segments();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is no button casts to null, which the list does not hold, so the answer
        // is -1 for it too.
        return child ? static_cast<int>(segments().indexOf(qobject_cast<QAbstractButton*>(child->object())))
                     : -1;
    }

private:
    QList<QAbstractButton*> segments() const {
        return widget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    }
};

/// One segment: a radio button, checked while selected, that is pressed like a tap.
class SegmentOption : public QAccessibleWidget {
public:
    explicit SegmentOption(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // Read from the button each time, so it follows what the owner last set.
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            // Takes the same path as a tap: the control emits the segment's value, and the checked
            // state changes only if the owner then selects it.
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* segmentedInterface(const QString&, QObject* object) {
    if (auto* control = qobject_cast<PosSegmented*>(object)) {
        return new SegmentedGroup(control);
    }
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && qobject_cast<PosSegmented*>(button->parent())) {
        return new SegmentOption(button);
    }
    return nullptr;
}

} // namespace

void installSegmentedAccessibility() {
    // A static is initialised on the first call only, so the factory is registered once however
    // many controls are built.
    static const bool installed = [] {
        QAccessible::installFactory(&segmentedInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tepali
