#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/device/device_unlinking_backend.h"

namespace tepali {

class DeviceUnlinker;
struct LinkedContext;
class LinkedUploads;

/// Unlinking a linked device: what its stored changes still lack on the server, their last chance to
/// upload, and the unlink on the server.
class LinkedUnlinking : public DeviceUnlinkingBackend {
public:
    /// `hasSession` says whether the device still holds its backend session; without it the device
    /// counts as holding one.
    LinkedUnlinking(const LinkedContext& context, LinkedUploads& uploads,
                    std::shared_ptr<DeviceUnlinker> unlinker, std::function<bool()> hasSession);

    bool hasBackendSession() const override;
    QCoro::Task<> prepareUnlink() override;
    std::optional<QString> unlinkUploadBlocker() const override;
    /// Without a backend session, the operations that will never reach the server.
    QStringList uploadLosses() const override;
    QCoro::Task<> unlinkOnServer(QString workerId) override;
    QCoro::Task<bool> unlinkedOnServer() override;

private:
    const LinkedContext& m_context;
    LinkedUploads& m_uploads;
    const std::shared_ptr<DeviceUnlinker> m_unlinker;
    const std::function<bool()> m_hasSession;
};

} // namespace tepali
