/*
 * Stores the two lists and two error texts as given, without checking that a list and its error
 * exclude each other.
 */
#include "tepali_data/services/pos_inbox.h"

#include <utility>

namespace tepali {

PosInbox::PosInbox(std::optional<QList<QrOrder>> qrOrders, std::optional<QString> qrError,
                   std::optional<QList<DeliveryOrder>> deliveryOrders, std::optional<QString> deliveryError)
    : m_qrOrders(std::move(qrOrders))
    , m_qrError(std::move(qrError))
    , m_deliveryOrders(std::move(deliveryOrders))
    , m_deliveryError(std::move(deliveryError)) {}

} // namespace tepali
