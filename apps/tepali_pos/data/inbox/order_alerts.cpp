/*
 * Turns the pair of ring flags into its Spanish text, testing both together first because either
 * single test would match that case too.
 */
#include "apps/tepali_pos/data/inbox/order_alerts.h"

namespace tepali {

QString OrderAlerts::label() const {
    if (tables && delivery) {
        return QStringLiteral("Los dos: pedidos de las mesas y de delivery");
    }
    if (tables) {
        return QStringLiteral("Pedidos de las mesas (mozo)");
    }
    if (delivery) {
        return QStringLiteral("Pedidos de delivery (caja)");
    }
    return QStringLiteral("Ninguno");
}

} // namespace tepali
