#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/cash/cash_backend.h"

namespace tepali {

class CashHistorySource;
struct LinkedContext;
class LinkedUploads;

/// The cash history of a linked device: the server's reports, read once this device's operations had
/// their chance to upload, and the earlier sessions' sales kept in the device's file.
class LinkedCash : public CashBackend {
public:
    LinkedCash(const LinkedContext& context, LinkedUploads& uploads,
               std::shared_ptr<CashHistorySource> history);

    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) override;
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;

private:
    const LinkedContext& m_context;
    LinkedUploads& m_uploads;
    const std::shared_ptr<CashHistorySource> m_cashHistory;
};

} // namespace tepali
