/*
 * Turns a table, a cursor and a business into one REST page read, with a session check before the
 * request and a time limit around it.
 */
#include "tepali_data/mirror/pull_source.h"

#include <utility>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/mirror/mirror_tables.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

SupabasePullSource::SupabasePullSource(std::shared_ptr<BackendClient> client,
                                       std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

QCoro::Task<SelectedRows> SupabasePullSource::fetch(QString table, qint64 afterSeq, QString businessId,
                                                    int limit) {
    // Comes first so that a device without a session fails before any request is sent.
    _requireSession(*m_client);
    // The bound is strict and the order ascending, so passing back the last sequence received, say
    // 1009, continues with the next higher one.
    const RestQuery page = RestQuery(table)
                               .eq(businessFilterColumn(table), businessId)
                               .gt(QStringLiteral("sync_seq"), afterSeq)
                               .orderAscNullsLast(QStringLiteral("sync_seq"))
                               .limit(limit);
    QCoro::Task<SelectedRows> read = m_client->selectRows(page);
    const SelectedRows rows = co_await withTimeout(
        std::move(read), m_timeout,
        QStringLiteral("El servidor no respondió. Revisa la conexión e inténtalo otra vez"));
    co_return rows;
}

} // namespace tepali
