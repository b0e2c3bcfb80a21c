/*
 * Answers the model's requests that need a service or a local store, from PIN checks and ticket
 * locks to stock, cash history, customers and payment alerts. The coroutines typically copy the
 * shared pointer to a service, await its answer, and use the backend's members again only if the
 * model, watched through a QPointer, is still there. Changes to stock and availability go to their
 * service first and then into the local mirror, after which the catalog is reloaded. An error
 * generally passes on to the caller; the exceptions are handled where they occur.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include "apps/tepali_pos/data/pos_refusals.h"
#include "apps/tepali_pos/data/linked/server_refusal.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/services/availability_service.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/services/einvoice_service.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/services/service_call.h"
#include "tepali_data/services/stock_service.h"
#include "tepali_data/services/ticket_locks.h"

namespace tepali {

QCoro::Task<std::optional<PosWorker>> LinkedBackend::verifyPin(QString pin) {
    const QPointer<PosData> self(m_model);
    auto verify = m_pinVerifier.verify(pin, m_staff, m_lastWorkerId);
    const std::optional<StaffCredential> credential = co_await std::move(verify);
    // A PIN that matches nobody gives std::nullopt and leaves m_lastWorkerId as it was, so the
    // next attempt is checked with the same last worker.
    if (!credential) {
        co_return std::nullopt;
    }
    if (self) {
        m_lastWorkerId = credential->id();
    }
    co_return _posWorker(*credential);
}

void LinkedBackend::workerSignedIn(const PosWorker& worker) {
    m_alertsWorkerId = worker.id();
    writeSetting(device_setting::alertsLastWorker, worker.id());
}

void LinkedBackend::savePinLockout(const PinLockout& lockout) {
    writeSetting(device_setting::pinLockout, QString::fromStdString(lockout.toJson().dump()));
}

void LinkedBackend::saveOrderCounter(const OrderNumberCounter& counter) {
    // A counter that has no JSON form is not written, so the setting keeps the value stored
    // before.
    if (const std::optional<Json> json = counter.toJson()) {
        writeSetting(device_setting::orderCounter, QString::fromStdString(json->dump()));
    }
}

QCoro::Task<LockAnswer> LinkedBackend::lockOnServer(QString ticketId, QString workerId) {
    const std::shared_ptr<TicketLocks> locks = m_ticketLocks;
    auto lock = locks->lock(ticketId, workerId);
    const TicketLockResult result = co_await std::move(lock);
    if (result.isGranted()) {
        co_return LockAnswer{.state = LockState::granted};
    }
    // Being offline is an answer of its own, not a refusal, so the caller can tell it from a
    // ticket held elsewhere. Only that last case carries the names of the device and the worker.
    if (result.isOffline()) {
        co_return LockAnswer{.state = LockState::offline};
    }
    co_return LockAnswer{
        .state = LockState::heldByOther,
        .deviceName = result.deviceName(),
        .workerName = result.workerName(),
    };
}

QCoro::Task<> LinkedBackend::unlockOnServer(QString ticketId) {
    // Copied before the first wait, because the unlock comes after it and must not depend on the
    // member still being there.
    const std::shared_ptr<TicketLocks> locks = m_ticketLocks;
    // The upload goes before the unlock, so that the desk that takes the ticket next can find its
    // latest state on the server. The time given to it is limited, so a slow upload does not hold
    // the lock for long.
    auto upload = uploadWithin(m_timings.unlockUploadWait);
    co_await std::move(upload);
    auto unlock = locks->unlock(ticketId);
    co_await std::move(unlock);
}

QCoro::Task<qint64> LinkedBackend::saveStock(StockChange change, PosWorker worker) {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<StockService> stock = m_stock;
    auto set = stock->setStock(change, worker.id());
    const qint64 count = co_await std::move(set);
    const QString table = change.target() == StockTarget::product ? QStringLiteral("products")
                                                                  : QStringLiteral("modifier_options");
    // The mirror and the caller get the count that the service answered, which need not be the one
    // asked for.
    const Json fields{{"stock_qty", count}};
    // If the model is gone, the service has the change all the same; only the local patch is left
    // out, and the count is still returned.
    if (self) {
        auto patch = patchMirror(table, change.id(), fields);
        co_await std::move(patch);
    }
    co_return count;
}

QCoro::Task<> LinkedBackend::saveAvailability(Product product, bool available, PosWorker worker) {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<AvailabilityService> availability = m_availability;
    auto set = availability->setAvailable(product.id(), available, worker.id());
    // If the service throws, the mirror is not reached, so the catalog does not show a change that
    // was not accepted.
    co_await std::move(set);
    const Json fields{{"available", available}};
    if (self) {
        auto patch = patchMirror(QStringLiteral("products"), product.id(), fields);
        co_await std::move(patch);
    }
}

QCoro::Task<> LinkedBackend::patchMirror(QString table, QString id, Json fields) {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<MirrorStore> mirror = m_mirror;
    auto patch = mirror->patch(table, id, fields);
    co_await std::move(patch);
    // The reload has to follow the finished patch, or the catalog would be built from the old
    // fields.
    if (self) {
        auto reload = reloadCatalog();
        co_await std::move(reload);
    }
}

// A failed write reaches the caller here, whereas storeSelectedCatalogTab() only logs it.
QCoro::Task<> LinkedBackend::storeCatalogTabs(QList<CatalogTab> tabs) {
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    auto write = settings->write(device_setting::catalogTabs, CatalogTab::encodeList(tabs));
    co_await std::move(write);
}

QCoro::Task<> LinkedBackend::storeSelectedCatalogTab(std::optional<QString> id) {
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    try {
        // No selection is written as an empty string; the setting is not removed.
        auto write = settings->write(device_setting::catalogTabSelected, id.value_or(QString()));
        co_await std::move(write);
    } catch (const std::exception& error) {
        // The selection holds for this run; the next start opens the tab stored before.
        qCWarning(posLog).noquote() << "No se guardó la pestaña elegida:" << failureReason(error);
    }
}

QCoro::Task<CashHistoryPage> LinkedBackend::cashHistory(std::optional<QDateTime> before, PosWorker worker) {
    // Comes before the upload and the fetch, so a worker without the permission causes no traffic.
    // As this is a coroutine, the refusal reaches the caller through the task.
    PosData::_require(worker, Permission::cashView, refusals::cashAccess());
    const std::shared_ptr<CashHistorySource> source = m_cashHistory;
    // Gives what this desk has not sent yet a limited time to reach the server, so that the
    // history can include it.
    auto upload = uploadWithin(m_timings.historyUploadWait);
    co_await std::move(upload);
    try {
        auto fetch = source->fetch(before);
        // Awaited inside the try: if the task were handed back instead, its error would bypass the
        // catch below.
        co_return co_await std::move(fetch);
    } catch (const std::exception& error) {
        // A service's sentence is shown as it is; a lost connection is a state error here too, but
        // it gets the history's own advice.
        if (dynamic_cast<const StateError*>(&error) != nullptr && !isUnreachable(error)) {
            throw;
        }
        throw PosActionException(QStringLiteral(
            "No se pudo traer el historial: necesita internet. Revisa la conexión e inténtalo otra vez"));
    }
}

QCoro::Task<QList<PreviousCashSales>>
LinkedBackend::fetchPreviousSales(std::optional<QString> currentSessionId, QDateTime since) {
    // Read from the operations store, so it needs no connection, unlike cashHistory().
    const std::shared_ptr<OperationsStore> operations = m_operations;
    auto read = operations->previousSales(currentSessionId, since);
    co_return co_await std::move(read);
}

QCoro::Task<DocumentLookup> LinkedBackend::lookupDocumentOnline(CustomerDocType docType, QString number) {
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    auto lookup = invoicing->lookup(docType, number);
    co_return co_await std::move(lookup);
}

QCoro::Task<Customer> LinkedBackend::storeCustomer(Customer customer, PosWorker worker) {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<CustomerDirectory> directory = m_customerDirectory;
    auto save = directory->save(customer, worker.id());
    // An error here does reach the caller, since nothing has been stored then.
    const Customer stored = co_await std::move(save);
    if (!self) {
        co_return stored;
    }
    // The customer is stored: a count that cannot be read must not fail the save.
    auto counted = recountPending();
    co_await std::move(counted);
    if (self) {
        // Started but not awaited: the customer is already stored, so the save does not wait for
        // the server.
        uploadPending();
    }
    co_return stored;
}

// Like the claim below, it touches no member after the wait and so needs no guard on the model;
// the copied pointer keeps the service alive until the answer is in.
QCoro::Task<PaymentAlertFeed> LinkedBackend::fetchPaymentAlerts(QString workerId) {
    const std::shared_ptr<PaymentAlertsService> alerts = m_paymentAlerts;
    auto recent = onServer(alerts->recent(workerId));
    co_return co_await std::move(recent);
}

QCoro::Task<AlertClaimResult> LinkedBackend::claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                       QString workerId) {
    const std::shared_ptr<PaymentAlertsService> alerts = m_paymentAlerts;
    auto claim = onServer(alerts->claim(alertId, ticketId, workerId));
    co_return co_await std::move(claim);
}

} // namespace tepali
