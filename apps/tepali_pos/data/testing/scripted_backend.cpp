/*
 * Places recording and scripted faults between a model and the demonstration's backend. Persisting
 * and fetching previous sales continue into `DemoBackend`, while the lock, sync, kitchen, lockout
 * and catalog tab hooks end here. Cases steer the calls through public flags, answer lists and
 * gates, and then read the recorded lists and counters.
 */
#include "apps/tepali_pos/data/testing/scripted_backend.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"

namespace tepali::test {

QCoro::Task<> ScriptedBackend::persist(PosEvent event) {
    // Fails before recording, so `persisted` leaves out refused events and the base never receives
    // them.
    if (failPersist) {
        throw StateError(QStringLiteral("La base local no responde"));
    }
    persisted.append(event);
    auto applied = DemoBackend::persist(std::move(event));
    co_await std::move(applied);
}

void ScriptedBackend::savePinLockout(const PinLockout& lockout) {
    storedLockouts.append(lockout);
}

QCoro::Task<QList<PreviousCashSales>>
ScriptedBackend::fetchPreviousSales(std::optional<QString> currentSessionId, QDateTime since) {
    // Counts the request before it is passed on, so a fetch that fails is included.
    ++previousFetches;
    auto fetched = DemoBackend::fetchPreviousSales(std::move(currentSessionId), std::move(since));
    co_return co_await std::move(fetched);
}

QCoro::Task<> ScriptedBackend::storeCatalogTabs(QList<CatalogTab> tabs) {
    // A refused store leaves `storedTabs` unchanged.
    if (failTabStore) {
        throw StateError(QStringLiteral("No se pudo guardar la configuración del equipo"));
    }
    storedTabs.append(std::move(tabs));
    co_return;
}

QCoro::Task<> ScriptedBackend::storeSelectedCatalogTab(std::optional<QString> id) {
    storedSelections.append(std::move(id));
    co_return;
}

QCoro::Task<> ScriptedBackend::syncOperationsNow() {
    if (holdSync) {
        co_await signalOf(&syncGate, &TaskSettled::settled);
    }
}

QCoro::Task<LockAnswer> ScriptedBackend::lockOnServer(QString ticketId, QString /*workerId*/) {
    lockCalls.append(ticketId);
    // With one scripted answer and two requests, the first gets that answer and the second is
    // granted. The answer is taken before the gate, so the order of the calls decides, not the
    // order in which they resume.
    const LockAnswer answer =
        lockAnswers.isEmpty() ? LockAnswer{.state = LockState::granted} : lockAnswers.takeFirst();
    if (holdLocks) {
        co_await signalOf(&lockGate, &TaskSettled::settled);
    }
    if (lockFails) {
        throw StateError(QStringLiteral("Sin conexión con el servidor"));
    }
    co_return answer;
}

QCoro::Task<> ScriptedBackend::unlockOnServer(QString ticketId) {
    unlockCalls.append(ticketId);
    if (holdUnlocks) {
        co_await signalOf(&unlockGate, &TaskSettled::settled);
    }
    if (unlockFails) {
        throw StateError(QStringLiteral("Sin conexión con el servidor"));
    }
    // Reached only without a failure, so `unlockCalls` can be longer than this count while
    // requests are held or after they fail.
    ++unlocksDone;
}

void ScriptedBackend::kitchenOrdersChanged() {
    ++kitchenChanges;
}

void ScriptedBackend::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                   const QStringList& itemIds) {
    // Keeps the order's id rather than the order, so later changes to the order do not alter the
    // record.
    papers.append(Paper{kind, order.id(), itemIds});
}

} // namespace tepali::test
