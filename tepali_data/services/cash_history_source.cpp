/*
 * Asks the backend for one page of cash sessions and reads the answer into a CashHistoryPage. It
 * goes through timedRpc() and translates no failure itself.
 */
#include "tepali_data/services/cash_history_source.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

SupabaseCashHistorySource::SupabaseCashHistorySource(std::shared_ptr<BackendClient> client,
                                                     QString businessId, std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_businessId(std::move(businessId))
    , m_timeout(timeout) {}

QCoro::Task<CashHistoryPage> SupabaseCashHistorySource::fetch(std::optional<QDateTime> before) {
    // Checked first, so that without a session no request is sent.
    _requireSession(*m_client);
    const Json params{
        {"p_business", m_businessId},
        {"p_before", before ? Json(isoUtcText(*before)) : Json()},
        {"p_limit", pageSize},
    };
    QCoro::Task<Json> call = timedRpc(*m_client, QStringLiteral("pos_cash_history"), params, m_timeout);
    const Json answer = co_await std::move(call);
    // Even a list is refused here, before fromJson() sees it.
    if (!answer.is_object()) {
        throw StateError(QStringLiteral("El servidor no devolvió el historial de cajas"));
    }
    co_return CashHistoryPage::fromJson(answer);
}

} // namespace tepali
