#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/backend/answer_json.h"

namespace tepali {

class BackendClient;

/// Where the configuration pull gets its pages.
class PullSource {
public:
    virtual ~PullSource() = default;
    /// The rows of `table` that belong to the business and whose "sync_seq" is above `afterSeq`,
    /// in ascending "sync_seq" order, at most `limit` of them, with those that could not be read
    /// apart.
    virtual QCoro::Task<SelectedRows> fetch(QString table, qint64 afterSeq, QString businessId,
                                            int limit) = 0;
};

/// Pages read from the hosted backend's tables through REST. Needs the device's session; every
/// failure (refusal, lost connection, the time-out) reaches the caller unchanged.
class SupabasePullSource : public PullSource {
public:
    explicit SupabasePullSource(std::shared_ptr<BackendClient> client,
                                std::chrono::milliseconds timeout = std::chrono::seconds(30));

    QCoro::Task<SelectedRows> fetch(QString table, qint64 afterSeq, QString businessId, int limit) override;

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
