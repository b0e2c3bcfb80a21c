#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali {

/// Both order inboxes in one answer. A list is absent when the backend failed to read that kind of
/// order; its error text then says why, when the backend gave one.
class PosInbox {
public:
    PosInbox(std::optional<QList<QrOrder>> qrOrders, std::optional<QString> qrError,
             std::optional<QList<DeliveryOrder>> deliveryOrders, std::optional<QString> deliveryError);

    const std::optional<QList<QrOrder>>& qrOrders() const { return m_qrOrders; }
    const std::optional<QString>& qrError() const { return m_qrError; }
    const std::optional<QList<DeliveryOrder>>& deliveryOrders() const { return m_deliveryOrders; }
    const std::optional<QString>& deliveryError() const { return m_deliveryError; }

private:
    std::optional<QList<QrOrder>> m_qrOrders;
    std::optional<QString> m_qrError;
    std::optional<QList<DeliveryOrder>> m_deliveryOrders;
    std::optional<QString> m_deliveryError;
};

} // namespace tepali
