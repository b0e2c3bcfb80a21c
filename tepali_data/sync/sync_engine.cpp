#include "tepali_data/sync/sync_engine.h"

#include <utility>

#include <QPointer>

#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

namespace {

// Clears the busy flag however the run ends, unless the engine is gone by then.
class BusyFlag {
public:
    BusyFlag(SyncEngine* engine, bool& flag)
        : m_engine(engine)
        , m_flag(flag) {
        m_flag = true;
    }
    ~BusyFlag() {
        if (m_engine) {
            m_flag = false;
        }
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    QPointer<SyncEngine> m_engine;
    bool& m_flag;
};

} // namespace

const QString SyncEngine::kNotConfirmed = QStringLiteral("El servidor no confirmó la operación");

SyncEngine::SyncEngine(std::shared_ptr<OutboxRepository> outbox, std::shared_ptr<SyncTransport> transport,
                       QString deviceId, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent)
    , m_outbox(std::move(outbox))
    , m_transport(std::move(transport))
    , m_deviceId(std::move(deviceId))
    , m_clock(std::move(clock)) {}

QCoro::Task<SyncReport> SyncEngine::pushAll() {
    if (m_busy) {
        co_return SyncReport{};
    }
    const BusyFlag busy(this, m_busy);
    QCoro::Task<> batches = run();
    try {
        co_await std::move(batches);
    } catch (const std::exception& error) {
        qCWarning(syncLog).noquote() << "The upload of the outbox failed:" << failureReason(error);
        throw;
    }
    co_return SyncReport{};
}

QCoro::Task<> SyncEngine::run() {
    // Members are read only while the engine lives: checked after every wait.
    const QPointer<SyncEngine> self(this);
    qint64 skip = 0;
    for (int sent = 0; sent < kMaxBatches; ++sent) {
        QCoro::Task<QList<OutboxOp>> read = m_outbox->pending(skip);
        const QList<OutboxOp> batch = co_await std::move(read);
        if (!self || batch.isEmpty()) {
            co_return;
        }
        QCoro::Task<PushResult> send = m_transport->push(m_deviceId, batch);
        const PushResult result = co_await std::move(send);
        if (!self) {
            co_return;
        }

        QSet<QString> accepted;
        bool namedRejected = false;
        for (const OutboxOp& op : batch) {
            if (result.accepted.contains(op.id())) {
                accepted.insert(op.id());
            } else if (result.rejected.contains(op.id())) {
                namedRejected = true;
            }
        }
        QCoro::Task<> markAccepted = m_outbox->markSynced(accepted, m_clock->now());
        co_await std::move(markAccepted);
        for (const OutboxOp& op : batch) {
            if (!self) {
                co_return;
            }
            if (!accepted.contains(op.id())) {
                QCoro::Task<> markRefused =
                    m_outbox->markFailed(op.id(), result.rejected.value(op.id(), kNotConfirmed));
                co_await std::move(markRefused);
            }
        }
        if (!self) {
            co_return;
        }

        if (batch.size() < OutboxRepository::pageSize) {
            co_return;
        }
        // Operations left waiting would come back first in the next batch: step past them.
        skip += batch.size() - accepted.size();
        // A batch the backend refused by name lets the run go on, so that operations it refuses for
        // good cannot hold back those queued behind them; a batch with no verdict at all ends it.
        if (accepted.isEmpty() && !namedRejected) {
            co_return;
        }
    }
}

} // namespace tepali
