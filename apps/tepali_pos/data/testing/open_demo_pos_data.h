#pragma once

#include "apps/tepali_pos/data/demo/demo_pos_data.h"

namespace tepali::test {

/// The demonstration model with the queue, the permission gate and the protected hooks opened, for
/// the model's tests and benchmarks.
class OpenDemoPosData : public DemoPosData {
public:
    using DemoPosData::_demoCopy;
    using DemoPosData::_demoDocument;
    using DemoPosData::claimPaymentAlertOnServer;
    using DemoPosData::demoDeliveryOrders;
    using DemoPosData::DemoPosData;
    using DemoPosData::demoQrOrders;
    using DemoPosData::demoTakenOrders;
    using DemoPosData::fetchPaymentAlerts;
    using DemoPosData::fetchPreviousSales;
    using DemoPosData::lookupDocumentOnline;
    using DemoPosData::persist;
    using DemoPosData::requestDocuments;
    using DemoPosData::requestReissue;
    using DemoPosData::requestVoidDocuments;
    using DemoPosData::saveAvailability;
    using DemoPosData::saveStock;
    using DemoPosData::unlinkedOnServer;
    using DemoPosData::unlinkOnServer;
    using PosData::_require;
    using PosData::_sameItems;
    using PosData::_serialized;
};

} // namespace tepali::test
