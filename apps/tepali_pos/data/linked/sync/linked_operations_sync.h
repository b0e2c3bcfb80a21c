#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/linked/sync/shared_run.h"
#include "tepali_data/mirror/sync_puller.h"

namespace tepali {

class LinkedConfigPull;
class LinkedConfiguration;
struct LinkedContext;
class LinkedDocuments;
class LinkedKitchenLink;
class LinkedUploads;
class OperationsPuller;
class OpsPullSource;

/// The operations sync that brings the other devices' operations in through the model's queue, on
/// its timer or asked for, with when it last ran and how it last failed. It also learns whether the
/// business's configuration changed meanwhile.
class LinkedOperationsSync {
public:
    /// Without `source` the device runs no operations sync. A configuration announced as changed is
    /// pulled through `configPull`; the business's pending documents are nudged after each sync; the
    /// kitchen orders that `kitchen` stored and could not hand over are taken over with the pulled ones.
    LinkedOperationsSync(LinkedContext& context, LinkedConfigPull& configPull,
                         const LinkedConfiguration& configuration, LinkedKitchenLink& kitchen,
                         LinkedUploads& uploads, LinkedDocuments& documents,
                         std::shared_ptr<SyncPuller> configPuller, std::shared_ptr<OpsPullSource> source);

    /// Whether this device runs an operations sync.
    bool enabled() const { return m_puller != nullptr; }
    /// Starts an operations sync, or joins the one running.
    QCoro::Task<> syncOperationsNow();
    /// The operations timer's tick, which nobody waits for; tests call it and wait for its sync.
    QCoro::Task<> _scheduledOperations();
    const std::optional<QDateTime>& opsSyncStartedAt() const { return m_opsSyncStartedAt; }
    const std::optional<QDateTime>& opsPulledAt() const { return m_opsPulledAt; }
    const std::optional<QString>& opsError() const { return m_opsError; }
    const std::optional<ConfigSequences>& changedTables() const { return m_changedTables; }
    /// The timer is this part's own, started only where the device syncs operations.
    void startTimer();
    void stopTimer();

private:
    QCoro::Task<> _syncOperations();
    /// The queued step after a pull that applied operations: the stored working set taken over.
    QCoro::Task<> applyPulledOperations();

    LinkedContext& m_context;
    LinkedConfigPull& m_configPull;
    const LinkedConfiguration& m_configuration;
    LinkedKitchenLink& m_kitchen;
    LinkedUploads& m_uploads;
    LinkedDocuments& m_documents;
    const std::shared_ptr<SyncPuller> m_configPuller;
    std::shared_ptr<OperationsPuller> m_puller;
    std::unique_ptr<QTimer> m_timer;
    std::optional<QDateTime> m_opsSyncStartedAt;
    std::optional<QDateTime> m_opsPulledAt;
    std::optional<QString> m_opsError;
    std::optional<ConfigSequences> m_changedTables;
    /// The kitchen orders pulled into the store and not yet taken over by the model. The start-up
    /// takes every stored order over; after it, a takeover loads and compares these alone, with
    /// those the kitchen link stored and could not hand over, as a pull changes no other.
    QSet<QString> m_unappliedKitchenOrders;
    SharedRun m_opsSync;
};

} // namespace tepali
