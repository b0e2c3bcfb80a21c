#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <memory>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

OrderInbox::OrderInbox(PosData& model, InboxBackend& backend)
    : m_model(model)
    , m_backend(backend)
    , m_deliveryCharges(std::make_unique<DeliveryCharges>(*this, model, backend)) {}

OrderInbox::~OrderInbox() = default;

void OrderInbox::notifyChanged() {
    if (!m_model.disposed()) {
        Q_EMIT changed();
    }
}

} // namespace tepali
