#pragma once

#include <memory>

#include <QString>

#include "apps/tepali_pos/data/linked/local_pos_data.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"

namespace tepali::test {

/// A linked device of the business opened by start-up's road: its own session and encrypted file,
/// and the model the road builds over every backend service, with the periods shortened and the
/// tests' kitchen scanner, which probes no address.
class RoadDevice {
public:
    RoadDevice(LinkedBusiness& business, QString deviceId, QString series, QString letter);
    /// Disposes and destroys the model before its file closes.
    ~RoadDevice();

    LocalPosData& model() const { return *m_model; }

    LinkedPos device;

private:
    std::unique_ptr<PosData> m_data;
    LocalPosData* m_model = nullptr;
};

} // namespace tepali::test
