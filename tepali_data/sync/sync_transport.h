#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/database/outbox_ops_table.h"
#include "tepali_data/sync/push_result.h"

namespace tepali {

class BackendClient;

/// Where the push sends one batch of waiting operations.
class SyncTransport {
public:
    virtual ~SyncTransport() = default;
    /// Sends `ops` in their order as operations of device `deviceId`; answers the backend's verdict.
    virtual QCoro::Task<PushResult> push(QString deviceId, QList<OutboxOp> ops) = 0;
};

/// The push through the hosted backend's database function "sync_push". Needs the device's
/// session; a refusal, a lost connection and the time-out reach the caller unchanged.
class SupabaseSyncTransport : public SyncTransport {
public:
    explicit SupabaseSyncTransport(std::shared_ptr<BackendClient> client,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

    QCoro::Task<PushResult> push(QString deviceId, QList<OutboxOp> ops) override;

    /// The parameters of one call: {"ops": [{"id", "entity", "device_id", "payload"}, ...]} with
    /// each payload sent as the JSON object it holds. An operation whose stored payload is not a JSON
    /// object cannot be sent and is left out, so the backend neither accepts nor refuses it.
    static Json parameters(const QString& deviceId, const QList<OutboxOp>& ops);

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
