/*
 * Keeps a cash desk's operations in step with the server: it uploads what is pending, pulls what
 * is new and hands the stored result to the model. Callers share one running sync through
 * m_opsSync, and the scheduled tick joins the same path once enough time has passed. The model may
 * go during a wait, so a guard pointer is checked before the sync touches members again.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/sync/operations_puller.h"

namespace tepali {

QCoro::Task<> LinkedBackend::syncOperationsNow() {
    if (!m_opsSync) {
        startShared(&LinkedBackend::m_opsSync, &LinkedBackend::_syncOperations);
    }
    auto settled = settledOf(m_opsSync);
    co_await std::move(settled);
}

QCoro::Task<> LinkedBackend::_syncOperations() {
    if (!m_operationsPuller || m_model->disposed()) {
        co_return;
    }
    const QPointer<PosData> self(m_model);
    // These copies keep both pullers alive through the waits, even if the members are replaced or
    // destroyed meanwhile.
    const std::shared_ptr<OperationsPuller> puller = m_operationsPuller;
    const std::shared_ptr<SyncPuller> configPuller = m_configPuller;
    // Set at the start, so the tick measures from start to start and a failed sync counts as well.
    m_opsSyncStartedAt = m_clock->now();
    try {
        auto upload = uploadPending();
        co_await std::move(upload);
        if (!self) {
            co_return;
        }
        auto pull = puller->pullAll();
        const OpsPullReport report = co_await std::move(pull);
        if (!self) {
            co_return;
        }
        m_opsPulledAt = m_clock->now();
        m_opsError.reset();
        if (report.configSeqs) {
            m_changedTables = report.configSeqs;
            auto asked = configPuller->hasChanges(*report.configSeqs);
            const bool changed = co_await std::move(asked);
            if (!self) {
                co_return;
            }
            if (changed) {
                _refreshConfig(m_changedTables, false);
            } else if (!m_refreshing) {
                // The business's configuration is confirmed current without pulling it.
                m_configError.reset();
                m_configSyncedAt = m_clock->now();
            }
        }
        // With nothing applied the model's queue is not entered, so an idle sync never waits
        // behind other queued steps.
        if (report.applied > 0 && !m_model->disposed()) {
            auto apply = m_model->_serialized([this]() { return applyPulledOperations(); });
            co_await std::move(apply);
            if (self && m_model->cash().previousSalesLoaded() && !m_model->disposed()) {
                m_model->cash().loadPreviousSales();
            }
        }
        if (self) {
            _processDocuments();
        }
    } catch (const std::exception& error) {
        // A failure after the pull lands here too, so an error can stand beside a fresh
        // m_opsPulledAt.
        if (self) {
            m_opsError = describeSyncError(error);
        }
    }
    if (self) {
        m_model->notifyChanged();
    }
}

QCoro::Task<> LinkedBackend::applyPulledOperations() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
    auto load = operations->load();
    OperationsSnapshot snapshot = co_await std::move(load);
    if (self && !m_model->disposed()) {
        m_model->applyRemoteOperations(std::move(snapshot.session), snapshot.kitchenOrders,
                                       std::move(snapshot.lastReceipt), std::move(snapshot.openTickets),
                                       std::move(snapshot.sales));
    }
}

QCoro::Task<> LinkedBackend::_scheduledOperations() {
    if (m_model->disposed()) {
        co_return;
    }
    const bool busy = m_otherActivePos && m_model->cash().openCashSession().has_value();
    const auto period = busy ? m_timings.operationsTick : 4 * m_timings.operationsTick;
    // With a 15 s tick, the period is 15 s and the limit 7.5 s when busy, otherwise 60 s and 52.5
    // s. The half tick of leeway keeps a tick that comes slightly early from being skipped.
    const auto skipBelow = period - m_timings.operationsTick / 2;
    if (m_opsSyncStartedAt && m_opsSyncStartedAt->msecsTo(m_clock->now()) < skipBelow.count()) {
        co_return;
    }
    auto sync = syncOperationsNow();
    co_await std::move(sync);
}

} // namespace tepali
