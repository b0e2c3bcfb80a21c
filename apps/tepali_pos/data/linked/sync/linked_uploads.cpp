#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"

#include <functional>
#include <utility>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/with_timeout.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/sync/sync_engine.h"

namespace tepali {

namespace {

/// A count that cannot be read keeps the last one until the next read.
void warnUncounted(const std::exception& error) {
    qCWarning(posLog) << "No se pudieron contar las operaciones por subir" << failureReason(error);
}

} // namespace

LinkedUploads::LinkedUploads(LinkedContext& context, LinkedConfiguration& configuration,
                             std::shared_ptr<SyncEngine> syncEngine)
    : m_context(context)
    , m_configuration(configuration)
    , m_syncEngine(std::move(syncEngine)) {}

QCoro::Task<> LinkedUploads::persist(PosEvent event) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    auto recorded = operations->record(event);
    co_await std::move(recorded);
    if (!self) {
        co_return;
    }
    // The event is stored: from here on nothing may fail the operation, or its retry would store
    // it a second time.
    auto counted = recountPending();
    co_await std::move(counted);
    if (!self) {
        co_return;
    }
    auto applied = m_configuration.applyStock(StockDelta::of(event));
    co_await std::move(applied);
    if (self) {
        uploadPending();
    }
}

QCoro::Task<> LinkedUploads::recountPending() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    try {
        auto counted = operations->pendingUploads();
        const qint64 pending = co_await std::move(counted);
        if (self) {
            m_pendingUploads = pending;
        }
    } catch (const std::exception& error) {
        warnUncounted(error);
    }
}

QCoro::Task<> LinkedUploads::uploadPending() {
    if (m_context.model->disposed()) {
        co_return;
    }
    if (m_upload.running()) {
        m_uploadAgain = true;
    } else {
        std::function<QCoro::Task<>()> run = [this] { return _runUploads(); };
        m_upload.start(QPointer<PosData>(m_context.model), std::move(run));
    }
    auto settled = m_upload.settled();
    co_await std::move(settled);
}

QCoro::Task<> LinkedUploads::_runUploads() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<SyncEngine> engine = m_syncEngine;
    do {
        m_uploadAgain = false;
        try {
            auto push = engine->pushAll();
            co_await std::move(push);
            if (!self) {
                co_return;
            }
            m_uploadError.reset();
            m_uploadedAt = m_context.clock->now();
        } catch (const std::exception& error) {
            if (!self) {
                co_return;
            }
            m_uploadError = describeUploadError(error);
            // Asked again while a push failed: the next upload tries, not this one at once.
            m_uploadAgain = false;
        }
        // The run ends only after the counts are in: a caller who asks meanwhile is still told that
        // this run pushed his operation, so the run pushes once more for him.
        try {
            auto counts = _refreshUploadCounts();
            co_await std::move(counts);
        } catch (const std::exception& error) {
            warnUncounted(error);
        }
        if (!self) {
            co_return;
        }
    } while (m_uploadAgain && !m_context.model->disposed());
    m_context.model->notifyChanged();
}

QCoro::Task<> LinkedUploads::_refreshUploadCounts() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<OutboxRepository> outbox = m_context.outbox;
    auto pending = outbox->pendingCount();
    const qint64 pendingCount = co_await std::move(pending);
    auto rejected = outbox->rejectedCount();
    const qint64 rejectedCount = co_await std::move(rejected);
    std::optional<QString> last;
    if (rejectedCount > 0) {
        auto reason = outbox->lastRejection();
        last = co_await std::move(reason);
    }
    if (!self) {
        co_return;
    }
    m_pendingUploads = pendingCount;
    m_rejectedUploads = rejectedCount;
    m_lastRejection = rejectedCount > 0 ? last : std::nullopt;
}

QCoro::Task<> LinkedUploads::uploadWithin(std::chrono::milliseconds limit) {
    try {
        auto upload = uploadPending();
        auto bounded = withTimeout(std::move(upload), limit, QString());
        co_await std::move(bounded);
    } catch (const TimeoutError&) {
        // Past the wait the caller goes on; the upload runs on and reports itself.
    }
}

} // namespace tepali
