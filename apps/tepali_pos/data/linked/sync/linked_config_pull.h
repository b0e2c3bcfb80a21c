#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "tepali_data/mirror/sync_puller.h"

namespace tepali {

class LinkedConfiguration;
struct LinkedContext;
class LinkedOperationsSync;
class LinkedPrinters;
class LinkedUploads;

/// The configuration pull that fills the mirror, asked for or on its timer, with when it last
/// succeeded and how it last failed.
class LinkedConfigPull {
public:
    /// Each pull uploads first and is followed by an operations sync; its timer retries the printers'
    /// report.
    LinkedConfigPull(LinkedContext& context, LinkedConfiguration& configuration, LinkedUploads& uploads,
                     LinkedOperationsSync& operations, LinkedPrinters& printers,
                     std::shared_ptr<SyncPuller> puller);

    /// A configuration pull: only the tables announced above their cursors when `seqs` is given and
    /// no full pull is due, every table otherwise. Dropped while one runs.
    QCoro::Task<> _refreshConfig(std::optional<ConfigSequences> seqs = std::nullopt,
                                 bool thenOperations = true);
    /// The configuration timer's tick, which nobody waits for; tests call it and wait for its pull.
    QCoro::Task<> _scheduledRefresh();
    bool refreshing() const { return m_refreshing; }
    const std::optional<QDateTime>& configSyncedAt() const { return m_configSyncedAt; }
    const std::optional<QString>& configError() const { return m_configError; }
    /// The last pull's time as the device stored it.
    void restoreSyncedAt(std::optional<QDateTime> at) { m_configSyncedAt = std::move(at); }
    /// The configuration is confirmed current now without pulling it.
    void confirmCurrent();
    /// The timer is this part's own: it goes with it, and its ticks with it.
    void startTimer();
    void stopTimer();

private:
    LinkedContext& m_context;
    LinkedConfiguration& m_configuration;
    LinkedUploads& m_uploads;
    LinkedOperationsSync& m_operations;
    LinkedPrinters& m_printers;
    const std::shared_ptr<SyncPuller> m_puller;
    std::unique_ptr<QTimer> m_timer;
    bool m_refreshing = false;
    std::optional<QDateTime> m_configSyncedAt;
    std::optional<QString> m_configError;
};

} // namespace tepali
