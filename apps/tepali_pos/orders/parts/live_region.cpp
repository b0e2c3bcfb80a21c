/*
 * Announces a banner through a replaceable function, but only when its accessible name or
 * description differs from the words last announced.
 */
#include "apps/tepali_pos/orders/parts/live_region.h"

#include <QAccessible>
#include <QWidget>

namespace tepali {

AlertAnnouncer announceAlert = platformAlert;

void platformAlert(QWidget* region) {
    QAccessibleEvent alert(region, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void LiveRegion::follow(QWidget* region) {
    if (region == nullptr) {
        // Forgetting the words lets the same banner speak again after it was gone.
        m_said.clear();
        return;
    }
    const QString words = region->accessibleName() + QLatin1Char('\n') + region->accessibleDescription();
    if (words == m_said) {
        return;
    }
    m_said = words;
    announceAlert(region);
}

} // namespace tepali
