#include "tepali_data/sync/sync_engine.h"

#include <optional>
#include <utility>

#include <QPointer>

#include "tepali_data/backend/backend_errors.h"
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

// A 4xx answer of the database function refuses what the call carried. A lapsed sign-in, a missing
// function, a time-out or too many calls say nothing about the operations, and splitting would only
// repeat them; so does a refusal of the sign-in service while the token is renewed.
bool refusesTheOperations(const RestError& error) {
    const int status = error.status();
    return status >= 400 && status <= 499 && status != 401 && status != 404 && status != 408 && status != 429;
}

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
        QCoro::Task<Verdicts> sending = send(batch);
        const Verdicts verdicts = co_await std::move(sending);
        if (!self) {
            co_return;
        }
        const PushResult& result = verdicts.result;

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
        // good cannot hold back those queued behind them; a batch with no verdict at all ends it, and
        // so does one whose every call was refused whole, which is more likely this device's fault
        // than its operations'.
        if (accepted.isEmpty() && (!namedRejected || verdicts.refusedWhole)) {
            co_return;
        }
    }
}

QCoro::Task<SyncEngine::Verdicts> SyncEngine::send(QList<OutboxOp> ops) {
    const QPointer<SyncEngine> self(this);
    std::optional<QString> refusal;
    try {
        QCoro::Task<PushResult> call = m_transport->push(m_deviceId, ops);
        PushResult answered = co_await std::move(call);
        co_return Verdicts{std::move(answered), false};
    } catch (const RestError& error) {
        if (!refusesTheOperations(error)) {
            throw;
        }
        refusal = error.message();
    }
    if (!self) {
        co_return Verdicts{PushResult{}, false};
    }
    if (ops.size() == 1) {
        qCWarning(syncLog).noquote() << "The backend refused the" << ops.first().entity() << "operation"
                                     << ops.first().id() << "-" << *refusal;
        PushResult refused;
        refused.rejected.insert(ops.first().id(), *refusal);
        co_return Verdicts{std::move(refused), true};
    }
    const qsizetype half = ops.size() / 2;
    QCoro::Task<Verdicts> sendingFirst = send(ops.first(half));
    Verdicts verdicts = co_await std::move(sendingFirst);
    if (!self) {
        co_return verdicts;
    }
    QCoro::Task<Verdicts> sendingSecond = send(ops.sliced(half));
    const Verdicts second = co_await std::move(sendingSecond);
    verdicts.result.accepted.unite(second.result.accepted);
    verdicts.result.rejected.insert(second.result.rejected);
    verdicts.refusedWhole = verdicts.refusedWhole || second.refusedWhole;
    co_return verdicts;
}

} // namespace tepali
