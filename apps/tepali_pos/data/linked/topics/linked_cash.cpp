/*
 * Gets the cash history from the server and the earlier sessions' sales from the local operations
 * store. The history path checks the permission, gives pending operations a limited time to
 * upload, then fetches; a failed fetch comes out either as the service's own sentence or as advice
 * about the connection. The earlier sales wait for no upload.
 */
#include "apps/tepali_pos/data/linked/topics/linked_cash.h"

#include <utility>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

LinkedCash::LinkedCash(const LinkedContext& context, LinkedUploads& uploads,
                       std::shared_ptr<CashHistorySource> history)
    : m_context(context)
    , m_uploads(uploads)
    , m_cashHistory(std::move(history)) {}

QCoro::Task<CashHistoryPage> LinkedCash::cashHistory(std::optional<QDateTime> before, PosWorker worker) {
    PosData::_require(worker, Permission::cashView, refusals::cashAccess());
    const std::shared_ptr<CashHistorySource> source = m_cashHistory;
    // The wait is bounded, so a slow upload delays the history rather than blocking it, and the
    // page may then lack operations still on this device.
    auto upload = m_uploads.uploadWithin(m_context.timings.historyUploadWait);
    co_await std::move(upload);
    try {
        auto fetch = source->fetch(before);
        co_return co_await std::move(fetch);
    } catch (const std::exception& error) {
        // A service's sentence is shown as it is; a lost connection is a state error here too, but
        // it gets the history's own advice.
        if (dynamic_cast<const StateError*>(&error) != nullptr && !isUnreachable(error)) {
            throw;
        }
        // Reached by a lost connection and also by any std::exception that is not a StateError,
        // which gets the same advice.
        throw PosActionException(QStringLiteral(
            "No se pudo traer el historial: necesita internet. Revisa la conexión e inténtalo otra vez"));
    }
}

QCoro::Task<QList<PreviousCashSales>> LinkedCash::fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                     QDateTime since) {
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    auto read = operations->previousSales(currentSessionId, since);
    co_return co_await std::move(read);
}

} // namespace tepali
