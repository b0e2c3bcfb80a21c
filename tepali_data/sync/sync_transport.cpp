/*
 * Turns a batch of outbox operations into one "sync_push" call and the answer into a PushResult.
 * The push first requires a session, then builds the parameters, and waits for the call no longer
 * than the given time limit.
 */
#include "tepali_data/sync/sync_transport.h"

#include <utility>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

SupabaseSyncTransport::SupabaseSyncTransport(std::shared_ptr<BackendClient> client,
                                             std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

Json SupabaseSyncTransport::parameters(const QString& deviceId, const QList<OutboxOp>& ops) {
    Json list = Json::array();
    for (const OutboxOp& op : ops) {
        std::optional<Json> payload = parseJson(op.payloadJson());
        if (!payload || !payload->is_object()) {
            continue;
        }
        list.push_back(Json{
            {"id", op.id()},
            {"entity", op.entity()},
            {"device_id", deviceId},
            {"payload", std::move(*payload)},
        });
    }
    // A batch whose operations were all skipped still gives {"ops": []}, and push sends it like
    // any other.
    return Json{{"ops", std::move(list)}};
}

QCoro::Task<PushResult> SupabaseSyncTransport::push(QString deviceId, QList<OutboxOp> ops) {
    _requireSession(*m_client);
    const QString function = QStringLiteral("sync_push");
    QCoro::Task<Json> call = m_client->rpc(function, parameters(deviceId, ops));
    // A time-out does not tell whether the backend stored the batch, so sending it again must
    // reuse the same operation ids. An error raised by the call leaves here, before an answer is
    // parsed.
    const Json answer = co_await withTimeout(
        std::move(call), m_timeout,
        QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));
    co_return PushResult::fromJson(answer);
}

} // namespace tepali
