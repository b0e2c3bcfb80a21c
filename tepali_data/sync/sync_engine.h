#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_data/sync/push_result.h"
#include "tepali_data/sync/sync_transport.h"

namespace tepali {

class OutboxRepository;

/// Uploads the outbox: the waiting operations in the order they were queued, in batches of 100, at
/// most 50 batches a run. Each operation the backend accepts is marked synced; every other one of
/// the batch keeps waiting with one more attempt and the backend's message. A refused operation
/// never holds back the ones queued after it, not even one that makes the backend refuse its whole
/// call: such a call is sent again in halves until that operation is refused alone. A run in flight
/// when the engine is destroyed touches nothing of it again: it ends at its next step, and what it
/// sent is confirmed by the next run.
class SyncEngine : public QObject {
    Q_OBJECT

public:
    /// The most batches one run sends.
    static constexpr int kMaxBatches = 50;
    /// The message of an operation the backend neither accepted nor refused with a reason.
    static const QString kNotConfirmed;

    SyncEngine(std::shared_ptr<OutboxRepository> outbox, std::shared_ptr<SyncTransport> transport,
               QString deviceId, std::shared_ptr<const Clock> clock = Clock::system(),
               QObject* parent = nullptr);

    /// One run. While a run is going, answers an empty report at once and sends nothing. A failing
    /// call or database step ends the run with its error: batches done so far stay recorded, the
    /// failing batch is left untouched.
    QCoro::Task<SyncReport> pushAll();

    bool isBusy() const { return m_busy; }

private:
    /// The verdicts of one batch.
    struct Verdicts {
        PushResult result;
        /// Some operation was refused because the backend refused a whole call holding only it.
        bool refusedWhole = false;
    };

    QCoro::Task<> run();
    /// Sends `ops` in one call. When the backend refuses the whole call (a 4xx answer, as a database
    /// function that raises on one bad row gives), sends each half on its own, down to single
    /// operations; a single operation refused so is answered as refused with the backend's message.
    QCoro::Task<Verdicts> send(QList<OutboxOp> ops);

    std::shared_ptr<OutboxRepository> m_outbox;
    std::shared_ptr<SyncTransport> m_transport;
    QString m_deviceId;
    std::shared_ptr<const Clock> m_clock;
    bool m_busy = false;
};

} // namespace tepali
