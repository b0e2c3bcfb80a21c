#pragma once

#include <memory>

#include <QString>

#include "apps/tepali_pos/data/linked/linked_backend.h"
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

    PosData& model() const { return *m_data; }
    /// The model's back end: the device's own figures and steps.
    LinkedBackend& backend() const { return *m_backend; }

    LinkedPos device;

private:
    std::unique_ptr<PosData> m_data;
    LinkedBackend* m_backend = nullptr;
};

} // namespace tepali::test
