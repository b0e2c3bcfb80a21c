#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include <qcoro/qcorosignal.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/with_timeout.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/services/service_call.h"
#include "tepali_data/sync/sync_engine.h"

namespace tepali {

namespace {

QString errorText(const std::exception& error) {
    if (const auto* known = dynamic_cast<const TepaliError*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

/// Whether `error` means a lost connection: the services' own test, or a time-out named in the
/// text of an error from elsewhere, in any letter case.
bool lostConnection(const std::exception& error) {
    return isUnreachable(error) || lowerCasedText(error).contains(QLatin1String("timeout"));
}

/// The text of a failure as the sync section shows it: a lost connection gets `offline`, the back
/// end's own refusal and any unexpected error `prefix` and their text, a service's sentence stays.
QString describe(const std::exception& error, const QString& offline, const QString& prefix) {
    if (lostConnection(error)) {
        return offline;
    }
    if (dynamic_cast<const BackendError*>(&error) == nullptr &&
        dynamic_cast<const StateError*>(&error) != nullptr) {
        return errorText(error);
    }
    return prefix + errorText(error);
}

/// A count that cannot be read keeps the last one until the next read.
void warnUncounted(const std::exception& error) {
    qCWarning(posLog) << "No se pudieron contar las operaciones por subir" << failureReason(error);
}

StockChanges changesOf(const QList<StockCount>& counts) {
    StockChanges changes;
    changes.reserve(counts.size());
    for (const StockCount& count : counts) {
        changes.append({count.id, count.units});
    }
    return changes;
}

} // namespace

QString LinkedBackend::describeUploadError(const std::exception& error) {
    return describe(
        error,
        QStringLiteral("Sin internet: las ventas están guardadas en este equipo y se subirán solas al "
                       "volver la conexión"),
        QStringLiteral("No se pudo subir: "));
}

QString LinkedBackend::describeSyncError(const std::exception& error) {
    return describe(error, QStringLiteral("Sin internet: se usan los datos guardados en este equipo"),
                    QStringLiteral("No se pudo sincronizar: "));
}

QCoro::Task<> LinkedBackend::persist(PosEvent event) {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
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
    auto applied = _applyStock(StockDelta::of(event));
    co_await std::move(applied);
    if (self) {
        uploadPending();
    }
}

QCoro::Task<> LinkedBackend::recountPending() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OperationsStore> operations = m_operations;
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

QCoro::Task<> LinkedBackend::_applyStock(StockDelta delta) {
    if (delta.isEmpty()) {
        co_return;
    }
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<MirrorStore> mirror = m_mirror;
    try {
        const StockChanges productChanges = changesOf(delta.products());
        const StockChanges optionChanges = changesOf(delta.options());
        auto products = mirror->addStock(QStringLiteral("products"), productChanges);
        const bool productsChanged = co_await std::move(products);
        auto options = mirror->addStock(QStringLiteral("modifier_options"), optionChanges);
        const bool optionsChanged = co_await std::move(options);
        if ((productsChanged || optionsChanged) && self) {
            auto reloaded = reloadCatalog();
            co_await std::move(reloaded);
        }
    } catch (const std::exception& error) {
        // The event is stored; the catalogue keeps its counts until the next pull.
        qCWarning(databaseLog) << "No se aplicó el cambio de stock" << failureReason(error);
    }
}

QCoro::Task<> LinkedBackend::reloadCatalog() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<CatalogRepository> repository = m_catalogRepository;
    auto load = repository->load();
    CatalogSnapshot catalog = co_await std::move(load);
    if (self) {
        m_catalog = std::move(catalog);
        m_model->notifyChanged();
    }
}

QCoro::Task<> LinkedBackend::uploadPending() {
    if (m_model->disposed()) {
        co_return;
    }
    if (m_upload) {
        m_uploadAgain = true;
    } else {
        startShared(&LinkedBackend::m_upload, &LinkedBackend::_runUploads);
    }
    auto settled = settledOf(m_upload);
    co_await std::move(settled);
}

std::shared_ptr<TaskOutcome<void>>
LinkedBackend::startShared(std::shared_ptr<TaskOutcome<void>> LinkedBackend::*slot,
                           QCoro::Task<> (LinkedBackend::*body)()) {
    auto outcome = std::make_shared<TaskOutcome<void>>();
    this->*slot = outcome;
    auto run = [](LinkedBackend* backend, QPointer<PosData> self, std::shared_ptr<TaskOutcome<void>> kept,
                  std::shared_ptr<TaskOutcome<void>> LinkedBackend::*keptIn,
                  QCoro::Task<> (LinkedBackend::*work)()) -> QCoro::Task<> {
        auto ran = (backend->*work)();
        co_await std::move(ran);
        if (self && backend->*keptIn == kept) {
            (backend->*keptIn).reset();
        }
        kept->done = true;
        Q_EMIT kept->signal.settled();
    };
    run(this, QPointer<PosData>(m_model), outcome, slot, body);
    return outcome;
}

QCoro::Task<> LinkedBackend::settledOf(std::shared_ptr<TaskOutcome<void>> outcome) {
    if (outcome && !outcome->done) {
        co_await qCoro(&outcome->signal, &TaskSettled::settled);
    }
}

QCoro::Task<> LinkedBackend::_runUploads() {
    const QPointer<PosData> self(m_model);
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
            m_uploadedAt = m_clock->now();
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
    } while (m_uploadAgain && !m_model->disposed());
    m_model->notifyChanged();
}

QCoro::Task<> LinkedBackend::_refreshUploadCounts() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<OutboxRepository> outbox = m_outbox;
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

QCoro::Task<> LinkedBackend::uploadWithin(std::chrono::milliseconds limit) {
    try {
        auto upload = uploadPending();
        auto bounded = withTimeout(std::move(upload), limit, QString());
        co_await std::move(bounded);
    } catch (const TimeoutError&) {
        // Past the wait the caller goes on; the upload runs on and reports itself.
    }
}

} // namespace tepali
