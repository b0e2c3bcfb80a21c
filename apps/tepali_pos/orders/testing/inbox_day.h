#pragma once

#include <memory>

#include <QList>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali::test {

/// A linked device at 12:00 in Lima whose back end answers the inboxes, and what its polls take in.
struct InboxDay {
    InboxDay();

    /// The back end's QR inbox, as the device just polled it.
    void offerQr(const QList<QrOrder>& orders);
    /// The back end's link-order inbox, as the device just polled it.
    void offerLinks(const QList<DeliveryOrder>& orders);

    std::shared_ptr<FixedClock> clock;
    BackedModel<ScriptedBackend> day;
    PosData& model;
};

} // namespace tepali::test
