#include "tepali_data/sync/sync_engine.h"

#include <utility>

#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

namespace {

// Clears the busy flag however the run ends.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

const QString SyncEngine::kNotConfirmed = QStringLiteral("El servidor no confirmó la operación");

SyncEngine::SyncEngine(std::shared_ptr<OutboxRepository> outbox, std::shared_ptr<SyncTransport> transport,
                       QString deviceId, std::shared_ptr<const Clock> clock)
    : m_outbox(std::move(outbox))
    , m_transport(std::move(transport))
    , m_deviceId(std::move(deviceId))
    , m_clock(std::move(clock)) {}

QCoro::Task<SyncReport> SyncEngine::pushAll() {
    if (m_busy) {
        co_return SyncReport{};
    }
    const BusyFlag busy(m_busy);
    QCoro::Task<> batches = run();
    co_await std::move(batches);
    co_return SyncReport{};
}

QCoro::Task<> SyncEngine::run() {
    qint64 skip = 0;
    for (int sent = 0; sent < kMaxBatches; ++sent) {
        QCoro::Task<QList<OutboxOp>> read = m_outbox->pending(skip);
        const QList<OutboxOp> batch = co_await std::move(read);
        if (batch.isEmpty()) {
            co_return;
        }
        QCoro::Task<PushResult> send = m_transport->push(m_deviceId, batch);
        const PushResult result = co_await std::move(send);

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
            if (!accepted.contains(op.id())) {
                QCoro::Task<> markRefused =
                    m_outbox->markFailed(op.id(), result.rejected.value(op.id(), kNotConfirmed));
                co_await std::move(markRefused);
            }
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
