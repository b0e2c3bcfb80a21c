#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/context/operation_queue.h"
#include "apps/tepali_pos/data/context/storing_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/staff/permissions.h"

namespace tepali {

/// Whether the model still stands. Shared, so that a coroutine holding it can look after an await
/// even when the model went away meanwhile.
struct ModelLife {
    /// Set once by the model's `dispose`: notifications stop, late work drops its result.
    bool disposed = false;
    /// Set when the model is destroyed: nothing of it may be touched again.
    bool gone = false;
};

/// What every topic of the model shares with the others: the queue its operations run in, the clock,
/// the disposed flag, new ids, the audit, the permission gate and the operations sync that goes
/// before a decision on other devices' work. The model owns one and hands it to each topic it makes;
/// it outlives them.
class ModelContext {
public:
    /// Stores the audit through `store` and brings other devices' work in with `syncOperations`; the
    /// store outlives the context.
    ModelContext(std::shared_ptr<const Clock> clock, StoringBackend& store,
                 std::function<QCoro::Task<>()> syncOperations);
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    /// Set once by `markDisposed`; late work tests it and drops its result.
    bool disposed() const { return m_life->disposed; }
    void markDisposed() { m_life->disposed = true; }
    /// The flags a coroutine keeps across its awaits: `gone` tells it the model went away.
    std::shared_ptr<const ModelLife> life() const { return m_life; }

    const std::shared_ptr<const Clock>& clock() const { return m_clock; }
    /// A new UUID version 7 id.
    QString newId() const;
    /// Records an audit entry through the queue and returns at once; nobody waits for it and a
    /// failure is dropped.
    void audit(AuditEntry entry);

    /// Runs `operation` (a callable answering a `QCoro::Task`) in the model's queue, after every
    /// operation queued before it and never inside this call; answers its own result or error.
    template <typename Operation> auto _serialized(Operation operation) {
        return m_queue.run(std::move(operation));
    }

    /// Returns when the worker holds the permission; otherwise raises `PosActionException(refusal)`.
    static void _require(const PosWorker& worker, Permission permission, const QString& refusal);

    /// The operations sync before an operation that decides on other devices' work, given up after
    /// `limit`; raises a state error when the model went away meanwhile.
    QCoro::Task<> syncFirst(std::chrono::milliseconds limit);

private:
    std::shared_ptr<const Clock> m_clock;
    StoringBackend& m_store;
    std::function<QCoro::Task<>()> m_syncOperations;
    std::shared_ptr<ModelLife> m_life = std::make_shared<ModelLife>();
    OperationQueue m_queue;
};

} // namespace tepali
