/*
 * Fetches one page per call: checks the session, calls the database function under a time limit
 * and hands the answer to OpsPage::fromJson. No position is kept between calls, so the caller
 * passes `afterSeq` and `since` each time.
 */
#include "tepali_data/sync/ops_pull_source.h"

#include <utility>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/sync/operations_puller.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

SupabaseOpsPullSource::SupabaseOpsPullSource(std::shared_ptr<BackendClient> client,
                                             std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

QCoro::Task<OpsPage> SupabaseOpsPullSource::fetch(qint64 afterSeq, QString businessId, int,
                                                  std::optional<QString> since) {
    _requireSession(*m_client);
    // Without a watermark "p_since" is still sent, as an explicit null.
    const Json parameters{
        {"p_business", businessId},
        {"p_since", since ? Json(*since) : Json()},
        {"p_after_seq", afterSeq},
        {"p_limit", OperationsPuller::kPageSize},
    };
    const QString function = QStringLiteral("sync_pull_ops");
    // The name and parameters are locals of this coroutine, so they live on while the call is
    // awaited.
    QCoro::Task<Json> call = m_client->rpc(function, parameters);
    const Json answer = co_await withTimeout(
        std::move(call), m_timeout,
        QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));
    co_return OpsPage::fromJson(answer);
}

} // namespace tepali
