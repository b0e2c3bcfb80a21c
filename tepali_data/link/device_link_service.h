#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/device/device_identity.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/link/link_backend.h"

namespace tepali {

/// Links this device to a business with an administrator's account: checks the typed fields, signs
/// the administrator in, chooses the business, gets a link code, switches to the device's own
/// session, claims the code and stores the identity.
class DeviceLinkService {
public:
    DeviceLinkService(std::shared_ptr<LinkBackend> backend, std::shared_ptr<DeviceSettingsStore> settings);

    /// Answers the stored identity. Without `businessId` an account of several businesses gets a
    /// `ChooseBusinessException` listing them; call again with the chosen id. A failure before the
    /// session switch signs the administrator out.
    QCoro::Task<DeviceIdentity> link(std::optional<QString> businessId, QString deviceName, QString email,
                                     QString password);

private:
    std::shared_ptr<LinkBackend> m_backend;
    std::shared_ptr<DeviceSettingsStore> m_settings;
};

} // namespace tepali
