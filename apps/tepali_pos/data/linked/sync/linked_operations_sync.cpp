/*
 * Runs the operations cycle: upload what is pending, pull the other devices' operations, check
 * whether the configuration changed, hand the pulled work to the model through its queue, then
 * nudge the documents. One cycle runs at a time, and callers who ask meanwhile wait for that one.
 * Failures end up as text in the error field and are not thrown to the callers. Ids of pulled
 * kitchen orders pile up until a takeover has loaded them, so a failed load loses none.
 */
#include "apps/tepali_pos/data/linked/sync/linked_operations_sync.h"

#include <functional>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_config_pull.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"
#include "apps/tepali_pos/data/linked/topics/linked_documents.h"
#include "apps/tepali_pos/data/linked/topics/linked_kitchen_link.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/sync/operations_puller.h"

namespace tepali {

LinkedOperationsSync::LinkedOperationsSync(LinkedContext& context, LinkedConfigPull& configPull,
                                           const LinkedConfiguration& configuration,
                                           LinkedKitchenLink& kitchen, LinkedUploads& uploads,
                                           LinkedDocuments& documents,
                                           std::shared_ptr<SyncPuller> configPuller,
                                           std::shared_ptr<OpsPullSource> source)
    : m_context(context)
    , m_configPull(configPull)
    , m_configuration(configuration)
    , m_kitchen(kitchen)
    , m_uploads(uploads)
    , m_documents(documents)
    , m_configPuller(std::move(configPuller)) {
    // A null puller is what marks the sync as off: enabled(), startTimer() and _syncOperations()
    // all test it.
    if (source) {
        m_puller = std::make_shared<OperationsPuller>(context.operations, context.identity.businessId(),
                                                      context.settings, std::move(source));
    }
}

QCoro::Task<> LinkedOperationsSync::syncOperationsNow() {
    if (!m_opsSync.running()) {
        std::function<QCoro::Task<>()> run = [this] { return _syncOperations(); };
        m_opsSync.start(QPointer<PosData>(m_context.model), std::move(run));
    }
    auto settled = m_opsSync.settled();
    co_await std::move(settled);
}

QCoro::Task<> LinkedOperationsSync::_syncOperations() {
    if (!m_puller || m_context.model->disposed()) {
        co_return;
    }
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsPuller> puller = m_puller;
    const std::shared_ptr<SyncPuller> configPuller = m_configPuller;
    // Stamped at the start and before anything can fail, so the timer measures from start to start
    // and a failed sync waits its normal period before the next scheduled try.
    m_opsSyncStartedAt = m_context.clock->now();
    try {
        // LinkedUploads records a failed push in its own error and does not throw it, so the pull
        // below still goes ahead.
        auto upload = m_uploads.uploadPending();
        co_await std::move(upload);
        if (!self) {
            co_return;
        }
        auto pull = puller->pullAll();
        const OpsPullReport report = co_await std::move(pull);
        if (!self) {
            co_return;
        }
        m_opsPulledAt = m_context.clock->now();
        // Cleared once the pull succeeds; a later failure in this same run sets it again while the
        // pull time stays.
        m_opsError.reset();
        // Added to the set and not assigned: if order A was pulled but its takeover failed, and
        // the next pull brings B, the next takeover loads both.
        m_unappliedKitchenOrders.unite(report.kitchenOrderIds);
        if (report.configSeqs) {
            m_changedTables = report.configSeqs;
            auto asked = configPuller->hasChanges(*report.configSeqs);
            const bool changed = co_await std::move(asked);
            if (!self) {
                co_return;
            }
            if (changed) {
                // Not awaited, so the takeover below does not wait for the configuration pull.
                m_configPull._refreshConfig(m_changedTables, false);
            } else if (!m_configPull.refreshing()) {
                // The business's configuration is confirmed current without pulling it.
                m_configPull.confirmCurrent();
            }
        }
        // A pull that applied nothing still leads to a takeover when the kitchen link holds orders
        // it could not hand over.
        const bool takeOver = report.applied > 0 || !m_kitchen.notHandedOver().isEmpty();
        if (takeOver && !m_context.model->disposed()) {
            // Goes through the model's queue so that the takeover is ordered with the model's
            // other queued work.
            auto apply = m_context.model->_serialized([this]() { return applyPulledOperations(); });
            co_await std::move(apply);
            // Earlier sales are read again only if they had been loaded before, as the pulled
            // operations may have changed them.
            if (self && m_context.model->cash().previousSalesLoaded() && !m_context.model->disposed()) {
                m_context.model->cash().loadPreviousSales();
            }
        }
        if (self) {
            m_documents._processDocuments();
        }
    } catch (const std::exception& error) {
        if (self) {
            m_opsError = describeSyncError(error);
        }
    }
    // Reached after success and after failure alike, so the new times or the error text get shown.
    if (self) {
        m_context.model->notifyChanged();
    }
}

QCoro::Task<> LinkedOperationsSync::applyPulledOperations() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    // This copy is used both for the load and for handedOver(), so an order the kitchen link adds
    // during the load is not marked as handed over. The unapplied set needs no copy: only
    // _syncOperations adds to it, and that is waiting for this step.
    const QSet<QString> notHandedOver = m_kitchen.notHandedOver();
    auto load = operations->load(m_unappliedKitchenOrders + notHandedOver);
    OperationsSnapshot snapshot = co_await std::move(load);
    if (self && !m_context.model->disposed()) {
        // Only once loaded: after a failed load the next sync takes them over with its own.
        m_unappliedKitchenOrders.clear();
        m_kitchen.handedOver(notHandedOver);
        m_context.model->applyRemoteOperations(std::move(snapshot.session), snapshot.kitchenOrders,
                                               std::move(snapshot.lastReceipt),
                                               std::move(snapshot.openTickets), std::move(snapshot.sales));
    }
}

QCoro::Task<> LinkedOperationsSync::_scheduledOperations() {
    if (m_context.model->disposed()) {
        co_return;
    }
    const bool busy =
        m_configuration.otherActivePos() && m_context.model->cash().openCashSession().has_value();
    // The full rate applies only while another till is active and a cash session is open here;
    // otherwise three ticks in four are passed over.
    const auto period = busy ? m_context.timings.operationsTick : 4 * m_context.timings.operationsTick;
    // Half a tick of slack keeps a timer that fires slightly early from losing its turn. With a 10
    // s tick the quiet period is 40 s and the limit 35 s: ticks 10, 20 and 30 s after the last
    // start are skipped, and one at 39.9 s runs. Syncs asked for by hand move the start too.
    const auto skipBelow = period - m_context.timings.operationsTick / 2;
    if (m_opsSyncStartedAt && m_opsSyncStartedAt->msecsTo(m_context.clock->now()) < skipBelow.count()) {
        co_return;
    }
    auto sync = syncOperationsNow();
    co_await std::move(sync);
}

void LinkedOperationsSync::startTimer() {
    if (!m_puller) {
        return;
    }
    m_timer = startedTimer(m_context.timings.operationsTick, [this] { _scheduledOperations(); });
}

void LinkedOperationsSync::stopTimer() {
    // Ends the ticks only; a sync already running carries on.
    m_timer.reset();
}

} // namespace tepali
