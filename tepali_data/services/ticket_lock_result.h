#pragma once

#include <optional>

#include <QString>

namespace tepali {

/// The answer to asking for the edit lock of an open ticket: granted, offline (the backend could
/// not be asked), or held by another device and worker.
class TicketLockResult {
public:
    static TicketLockResult granted();
    static TicketLockResult offline();
    /// Held elsewhere; the backend may leave out either name.
    static TicketLockResult heldBy(std::optional<QString> deviceName, std::optional<QString> workerName);

    bool isGranted() const { return m_granted; }
    bool isOffline() const { return m_offline; }
    const std::optional<QString>& deviceName() const { return m_deviceName; }
    const std::optional<QString>& workerName() const { return m_workerName; }

    bool operator==(const TicketLockResult&) const = default;

private:
    TicketLockResult(bool granted, bool offline, std::optional<QString> deviceName,
                     std::optional<QString> workerName);

    bool m_granted;
    bool m_offline;
    std::optional<QString> m_deviceName;
    std::optional<QString> m_workerName;
};

} // namespace tepali
