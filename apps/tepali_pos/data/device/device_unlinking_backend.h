#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tepali {

/// What unlinking this device asks of the server and of the changes stored here.
class DeviceUnlinkingBackend {
public:
    virtual ~DeviceUnlinkingBackend() = default;

    /// Whether the device still holds its backend session; always in the demonstration. Without one nothing
    /// of this device can reach the server again.
    virtual bool hasBackendSession() const = 0;
    /// Gives pending work its chance to reach the server before unlinking. Nothing in the demonstration.
    virtual QCoro::Task<> prepareUnlink() = 0;
    /// What the server still lacks of this device; none in the demonstration.
    virtual std::optional<QString> unlinkUploadBlocker() const = 0;
    /// What unlinking now would lose of the changes stored here, beyond what the model itself lists: a
    /// linked device without its backend session names the changes that will never reach the server.
    /// None in the demonstration.
    virtual QStringList uploadLosses() const = 0;
    virtual QCoro::Task<> unlinkOnServer(QString workerId) = 0;
    /// Whether the server already has this device as unlinked.
    virtual QCoro::Task<bool> unlinkedOnServer() = 0;
};

} // namespace tepali
