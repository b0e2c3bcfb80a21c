/*
 * Swaps the shared `announceAlert` for a recorder and puts the saved one back on destruction, so
 * overlapping instances must end in reverse order.
 */
#include "apps/tepali_pos/testing/spoken_alerts.h"

#include <QWidget>

namespace tepali {

SpokenAlerts::SpokenAlerts()
    : m_previous(announceAlert) {
    announceAlert = [this](QWidget* region) { m_names.append(region->objectName()); };
}

SpokenAlerts::~SpokenAlerts() {
    announceAlert = m_previous;
}

} // namespace tepali
