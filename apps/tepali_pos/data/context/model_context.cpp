/*
 * Gives the model's parts their shared services: ids, audit entries, permission checks and a
 * time-limited sync to run before an operation.
 */
#include "apps/tepali_pos/data/context/model_context.h"

#include <exception>

#include "apps/tepali_pos/data/context/model_gone.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

ModelContext::ModelContext(std::shared_ptr<const Clock> clock, StoringBackend& store,
                           std::function<QCoro::Task<>()> syncOperations)
    : m_clock(std::move(clock))
    , m_store(store)
    , m_syncOperations(std::move(syncOperations)) {}

ModelContext::~ModelContext() {
    // Coroutines hold their own share of this flag, so they can still read it after the context is
    // destroyed.
    m_life->gone = true;
}

QString ModelContext::newId() const {
    return newUuidV7();
}

void ModelContext::audit(AuditEntry entry) {
    m_queue.post([this, event = PosEvent(Audited(std::move(entry)))] { return m_store.persist(event); });
}

void ModelContext::_require(const PosWorker& worker, Permission permission, const QString& refusal) {
    if (!worker.can(permission)) {
        throw PosActionException(refusal);
    }
}

QCoro::Task<> ModelContext::syncFirst(std::chrono::milliseconds limit) {
    // Copied into the coroutine before it suspends, because `this` may be gone when it resumes;
    // nothing after the await reads a member.
    const std::shared_ptr<const ModelLife> life = m_life;
    try {
        auto sync = m_syncOperations();
        auto bounded = withTimeout(std::move(sync), limit, QString());
        co_await std::move(bounded);
    } catch (const std::exception&) {
        // A late or failed sync reports itself; the operation then decides on the state as it is.
    }
    // Checked after success and failure alike, so the caller does not go on with a destroyed
    // model.
    if (life->gone) {
        throw modelGone();
    }
}

} // namespace tepali
