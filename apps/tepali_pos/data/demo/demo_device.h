#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/device/device_unlinking_backend.h"
#include "apps/tepali_pos/data/tickets/ticket_locks_backend.h"
#include "apps/tepali_pos/data/tickets/tickets_backend.h"

namespace tepali {

/// What the demonstration device answers of itself: its order letter, its ticket locks, which no other
/// device contends for, and its unlinking, which has nothing to upload and never happens.
class DemoDevice : public TicketsBackend, public TicketLocksBackend, public DeviceUnlinkingBackend {
public:
    /// "A".
    QString orderLetter() const override;
    void saveOrderCounter(const OrderNumberCounter& counter) override;
    /// None: the demonstration reads nothing, and never announces.
    std::optional<OrderNumberCounter> storedOrderCounter() const override { return std::nullopt; }
    const ChangeNotice& storedOrderCounterChanged() const override { return m_storedOrderCounterChanged; }
    /// Granted at once.
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;

    bool hasBackendSession() const override;
    QCoro::Task<> prepareUnlink() override;
    std::optional<QString> unlinkUploadBlocker() const override;
    QStringList uploadLosses() const override;
    /// Does nothing: the model never unlinks the demonstration.
    QCoro::Task<> unlinkOnServer(QString workerId) override;
    /// Never.
    QCoro::Task<bool> unlinkedOnServer() override;

private:
    ChangeNotice m_storedOrderCounterChanged;
};

} // namespace tepali
