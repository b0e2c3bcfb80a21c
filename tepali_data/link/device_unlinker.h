#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

/// Lets the backend go of this device, and tells whether it already did.
class DeviceUnlinker {
public:
    virtual ~DeviceUnlinker() = default;
    /// Completes when the device is unlinked, or at once when it has no session.
    virtual QCoro::Task<> unlink(QString workerId) = 0;
    /// True when the backend no longer lists the device as active; never fails.
    virtual QCoro::Task<bool> isUnlinked(QString deviceId) = 0;
};

/// Time-outs of the unlink call, of the sign-out after it and of the "devices" read.
struct UnlinkTimeouts {
    std::chrono::milliseconds unlink{std::chrono::seconds(20)};
    std::chrono::milliseconds signOut{std::chrono::seconds(10)};
    std::chrono::milliseconds check{std::chrono::seconds(15)};
};

/// Unlinking on the hosted backend with the function "device_unlink_self", then signing out.
class SupabaseDeviceUnlinker : public DeviceUnlinker {
public:
    explicit SupabaseDeviceUnlinker(std::shared_ptr<BackendClient> client, UnlinkTimeouts timeouts = {});

    QCoro::Task<> unlink(QString workerId) override;
    QCoro::Task<bool> isUnlinked(QString deviceId) override;

private:
    QCoro::Task<> _unlinkWith(Json params);

    std::shared_ptr<BackendClient> m_client;
    UnlinkTimeouts m_timeouts;
};

} // namespace tepali
