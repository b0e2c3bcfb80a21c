/*
 * Keeps the mirrored configuration up to date, on a timer or on request. A tick decides whether
 * the last operations pull is recent enough to tell which tables changed, and `_refreshConfig`
 * then pulls nothing, those tables or everything. Pending uploads go first in each case, and the
 * configuration is reloaded only if something changed or the pull was a full one. `m_refreshing`
 * admits one pull at a time, and after its waits the code looks for the model before it touches
 * members, since this object goes with it.
 */
#include "apps/tepali_pos/data/linked/sync/linked_config_pull.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/linked_operations_sync.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"
#include "apps/tepali_pos/data/linked/topics/linked_printers.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/device/device_settings_store.h"

namespace tepali {

LinkedConfigPull::LinkedConfigPull(LinkedContext& context, LinkedConfiguration& configuration,
                                   LinkedUploads& uploads, LinkedOperationsSync& operations,
                                   LinkedPrinters& printers, std::shared_ptr<SyncPuller> puller)
    : m_context(context)
    , m_configuration(configuration)
    , m_uploads(uploads)
    , m_operations(operations)
    , m_printers(printers)
    , m_puller(std::move(puller)) {}

QCoro::Task<> LinkedConfigPull::_scheduledRefresh() {
    if (m_context.model->disposed()) {
        co_return;
    }
    // The printers' report is retried on each tick, even when the pull below is dropped because
    // another one runs.
    m_printers.printing().retryReport();
    // With the default periods this is the smaller of 3 x 60 s and 8 x 15 s, so 120 s. An
    // operations pull from 90 s ago still vouches for its list of changed tables; one from 130 s
    // ago does not, and the tick then pulls as if asked outright.
    const auto freshness = std::min(3 * m_context.timings.configTick, 8 * m_context.timings.operationsTick);
    const std::optional<ConfigSequences>& changed = m_operations.changedTables();
    const std::optional<QDateTime>& pulledAt = m_operations.opsPulledAt();
    const bool fresh = m_operations.enabled() && changed && pulledAt &&
                       pulledAt->msecsTo(m_context.clock->now()) < freshness.count();
    // `_refreshConfig` takes the sequences by value, so a later operations pull cannot change them
    // during its waits. After the wait nothing of this object is touched, as it may be gone.
    try {
        auto pull = fresh ? _refreshConfig(changed, false) : _refreshConfig();
        co_await std::move(pull);
    } catch (const std::exception&) {
        // The pull keeps its own failure in `configError`; the next tick tries again.
    }
}

QCoro::Task<> LinkedConfigPull::_refreshConfig(std::optional<ConfigSequences> seqs, bool thenOperations) {
    if (m_refreshing || m_context.model->disposed()) {
        co_return;
    }
    // The model stands in for this object in the checks below: it owns the back end, so once it is
    // gone no member may be used. The copies that follow are what the waits work with.
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    const std::shared_ptr<SyncPuller> puller = m_puller;
    const QString businessId = m_context.identity.businessId();
    // A pull asked for outright shows as running at once, so its button cannot be pressed twice; a
    // tick's pull shows only once it knows there is something to pull.
    const bool outright = !seqs;
    if (outright) {
        m_refreshing = true;
        m_context.model->notifyChanged();
    }

    std::optional<QString> lastFullText;
    // This read lies outside the main try, so its failure is thrown to the caller and not kept in
    // `m_configError`. The running flag must be lowered first, or every later pull would be
    // dropped.
    try {
        auto readLastFull = settings->read(device_setting::lastFullSync);
        lastFullText = co_await std::move(readLastFull);
    } catch (const std::exception&) {
        if (self && outright) {
            m_refreshing = false;
            m_context.model->notifyChanged();
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    const std::optional<QDateTime> lastFull = lastFullText ? parseIsoTime(*lastFullText) : std::nullopt;
    const QDateTime now = m_context.clock->now();
    // A missing or unreadable time also makes the pull a full one. With the default of 12 hours,
    // 43200 s is still not full and 43201 s is.
    const bool full = !lastFull || lastFull->secsTo(now) > m_context.timings.fullPullAge.count();

    if (seqs && !full) {
        auto asked = puller->hasChanges(*seqs);
        const bool changed = co_await std::move(asked);
        if (!self) {
            co_return;
        }
        if (!changed) {
            // Even with nothing to pull, the tick sends the pending uploads. The running flag was
            // never raised, so there is nothing to lower or announce.
            auto upload = m_uploads.uploadPending();
            co_await std::move(upload);
            co_return;
        }
    }
    if (!outright) {
        // A tick has not claimed the flag during the waits above, so another pull may have begun
        // meanwhile and the check is repeated. No wait lies between it and raising the flag.
        if (m_refreshing || m_context.model->disposed()) {
            co_return;
        }
        m_refreshing = true;
        m_context.model->notifyChanged();
    }

    try {
        auto upload = m_uploads.uploadPending();
        co_await std::move(upload);
        // Only a full pull forgets the cursors. A pull asked for outright before a full one is due
        // still covers every table, but goes on from the cursors it has.
        if (full) {
            auto reset = puller->resetCursors();
            co_await std::move(reset);
        }
        PullReport report;
        if (full || !seqs) {
            auto pull = puller->pullAll(businessId);
            report = co_await std::move(pull);
        } else {
            auto pull = puller->pullChanged(businessId, *seqs);
            report = co_await std::move(pull);
        }
        if (!self) {
            co_return;
        }
        const QDateTime pulledAt = m_context.clock->now();
        m_configSyncedAt = pulledAt;
        m_configError.reset();
        auto storeSync = settings->saveLastSync(pulledAt);
        co_await std::move(storeSync);
        // The time of the full pull is stored only after it has succeeded. If it fails after the
        // cursors were reset, the old time stays and the next pull is a full one again.
        if (full) {
            auto storeFull = settings->write(device_setting::lastFullSync, isoUtcText(pulledAt));
            co_await std::move(storeFull);
        }
        // A pull that stored no rows and applied no deletions leaves the loaded configuration as
        // it is, unless it was a full one.
        if (self && (report.rowsStored > 0 || report.deletionsApplied > 0 || full)) {
            auto reload = m_configuration._reload();
            co_await std::move(reload);
        }
    } catch (const std::exception& error) {
        // The failure is kept for the screens and not thrown on, so the flag below is lowered and
        // the operations sync still runs.
        if (self) {
            m_configError = describeSyncError(error);
        }
    }
    if (!self) {
        co_return;
    }
    // The flag falls before the operations sync, so a new configuration pull may begin while that
    // sync is still waiting.
    m_refreshing = false;
    m_context.model->notifyChanged();
    if (thenOperations) {
        auto sync = m_operations.syncOperationsNow();
        co_await std::move(sync);
    }
}

// Changes only the state in memory: nothing is stored and the model is not told, which is left to
// the caller.
void LinkedConfigPull::confirmCurrent() {
    m_configError.reset();
    m_configSyncedAt = m_context.clock->now();
}

void LinkedConfigPull::startTimer() {
    // Starting again replaces the earlier timer, so two never tick side by side. The task of each
    // tick is dropped, which is why `_scheduledRefresh` handles the failures of its pull itself.
    m_timer = startedTimer(m_context.timings.configTick, [this] { _scheduledRefresh(); });
}

void LinkedConfigPull::stopTimer() {
    // Ends the ticks only; a pull already under way runs on to its end.
    m_timer.reset();
}

} // namespace tepali
