#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/sync/ops_page.h"

namespace tepali {

class BackendClient;

/// Where the operations pull gets its pages.
class OpsPullSource {
public:
    virtual ~OpsPullSource() = default;
    /// The business's operations after watermark `since` (none for a first pull), starting after
    /// sequence `afterSeq`, at most `limit` rows.
    virtual QCoro::Task<OpsPage> fetch(qint64 afterSeq, QString businessId, int limit,
                                       std::optional<QString> since) = 0;
};

/// Pages through the hosted backend's database function "sync_pull_ops". Needs the device's
/// session; a refusal, a lost connection and the time-out reach the caller unchanged.
class SupabaseOpsPullSource : public OpsPullSource {
public:
    explicit SupabaseOpsPullSource(std::shared_ptr<BackendClient> client,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

    /// Always asks for pages of 500 rows, whatever `limit` says.
    QCoro::Task<OpsPage> fetch(qint64 afterSeq, QString businessId, int limit,
                               std::optional<QString> since) override;

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
