#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/cash/cash_report.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

/// Pages of the business's earlier cash sessions.
class CashHistorySource {
public:
    virtual ~CashHistorySource() = default;
    /// The sessions closed before `before`, newest first; the newest ones without it.
    virtual QCoro::Task<CashHistoryPage> fetch(std::optional<QDateTime> before) = 0;
};

/// The cash history over the backend's function "pos_cash_history". Failures of the call reach the
/// caller as they came: the caller describes them.
class SupabaseCashHistorySource : public CashHistorySource {
public:
    static constexpr int pageSize = 20;

    SupabaseCashHistorySource(std::shared_ptr<BackendClient> client, QString businessId,
                              std::chrono::milliseconds timeout = std::chrono::seconds(15));

    QCoro::Task<CashHistoryPage> fetch(std::optional<QDateTime> before) override;

private:
    std::shared_ptr<BackendClient> m_client;
    QString m_businessId;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
