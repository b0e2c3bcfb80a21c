#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/linked/sync/shared_run.h"
#include "apps/tepali_pos/data/context/storing_backend.h"

namespace tepali {

class LinkedConfiguration;
struct LinkedContext;
class SyncEngine;

/// The operations stored on this device on their way to the server: the model's events stored with
/// them, the shared upload run, and the counts and failures the sync section shows.
class LinkedUploads : public StoringBackend {
public:
    LinkedUploads(LinkedContext& context, LinkedConfiguration& configuration,
                  std::shared_ptr<SyncEngine> syncEngine);

    QCoro::Task<> persist(PosEvent event) override;
    /// Starts an upload, or joins the one running (which then runs once more); completes when it
    /// ended and never fails: a failure ends in `uploadError`.
    QCoro::Task<> uploadPending();
    /// The upload, waited for at most `limit`.
    QCoro::Task<> uploadWithin(std::chrono::milliseconds limit);
    /// Re-reads `pendingUploads` after a change was stored; a failure keeps the last count.
    QCoro::Task<> recountPending();
    /// Re-reads the pending and refused counts.
    QCoro::Task<> _refreshUploadCounts();
    qint64 pendingUploads() const { return m_pendingUploads; }
    qint64 rejectedUploads() const { return m_rejectedUploads; }
    const std::optional<QString>& lastRejection() const { return m_lastRejection; }
    const std::optional<QString>& uploadError() const { return m_uploadError; }
    const std::optional<QDateTime>& uploadedAt() const { return m_uploadedAt; }

private:
    /// One upload run, repeated while asked again.
    QCoro::Task<> _runUploads();

    LinkedContext& m_context;
    LinkedConfiguration& m_configuration;
    const std::shared_ptr<SyncEngine> m_syncEngine;
    qint64 m_pendingUploads = 0;
    qint64 m_rejectedUploads = 0;
    std::optional<QString> m_lastRejection;
    std::optional<QString> m_uploadError;
    std::optional<QDateTime> m_uploadedAt;
    SharedRun m_upload;
    bool m_uploadAgain = false;
};

} // namespace tepali
