/*
 * Keeps both declarations as boolean dynamic properties on the widgets themselves. A property that
 * was never set gives an invalid QVariant, which toBool turns into false, so silence means not
 * declared.
 */
#include "tepali_ui/widgets/placed_by_hand.h"

#include <QVariant>
#include <QWidget>

namespace tepali {

namespace {

const char* const kPlacedByHand = "tepaliPlacedByHand";
const char* const kLaysOutChildren = "tepaliLaysOutChildren";

} // namespace

void setPlacedByHand(QWidget* widget) {
    widget->setProperty(kPlacedByHand, true);
}

void setLaysOutChildren(QWidget* container) {
    container->setProperty(kLaysOutChildren, true);
}

bool isPlacedByHand(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return widget->property(kPlacedByHand).toBool() ||
           (parent && parent->property(kLaysOutChildren).toBool());
}

} // namespace tepali
