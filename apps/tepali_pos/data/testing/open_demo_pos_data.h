#pragma once

#include "apps/tepali_pos/data/demo_pos_data.h"

namespace tepali::test {

/// The demonstration model with the queue, the permission gate and the protected hooks opened, for
/// the model's tests and benchmarks.
class OpenDemoPosData : public DemoPosData {
public:
    using DemoPosData::DemoPosData;
    using DemoPosData::fetchPreviousSales;
    using DemoPosData::persist;
    using DemoPosData::saveAvailability;
    using DemoPosData::saveStock;
    using DemoPosData::unlinkedOnServer;
    using DemoPosData::unlinkOnServer;
    using PosData::_leaveSales;
    using PosData::_newerReceipt;
    using PosData::_previousCashWith;
    using PosData::_rememberClosed;
    using PosData::_rememberKitchen;
    using PosData::_require;
    using PosData::_serialized;
    using PosData::closedReports;
    using PosData::lastReceipt;
    using PosData::leftSales;
};

} // namespace tepali::test
