#pragma once

#include <QStringList>

#include "apps/tepali_pos/orders/parts/live_region.h"

namespace tepali {

/// While alive, listens to the live regions in place of a screen reader and keeps the object names
/// of the regions announced, in order.
class SpokenAlerts {
public:
    SpokenAlerts();
    ~SpokenAlerts();
    SpokenAlerts(const SpokenAlerts&) = delete;
    SpokenAlerts& operator=(const SpokenAlerts&) = delete;

    QStringList names() const { return m_names; }

private:
    AlertAnnouncer m_previous;
    QStringList m_names;
};

} // namespace tepali
