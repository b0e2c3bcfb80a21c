/*
 * Overrides a model's server and storage hooks so that each call is recorded and then waits, fails
 * or answers as the case's fields say. Calls are noted before a wait or failure, except for
 * catalog tabs, which are noted only when storing succeeds.
 */
#include "apps/tepali_pos/data/testing/scripted_back_end.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"

namespace tepali::test {

ScriptedBackEnd::ScriptedBackEnd(std::shared_ptr<FixedClock> clock)
    : SaleDayModel(std::move(clock)) {}

QCoro::Task<LockAnswer> ScriptedBackEnd::lockOnServer(QString ticketId, QString /*workerId*/) {
    lockCalls.append(ticketId);
    // The answer is taken before the wait, so held requests receive answers in call order, and a
    // request that then fails has still used one up.
    const LockAnswer answer =
        lockAnswers.isEmpty() ? LockAnswer{.state = LockState::granted} : lockAnswers.takeFirst();
    if (holdLocks) {
        co_await signalOf(&lockGate, &TaskSettled::settled);
    }
    // Read after the gate, so a case can decide on failure while the request is held.
    if (lockFails) {
        throw StateError(QStringLiteral("Sin conexión con el servidor"));
    }
    co_return answer;
}

QCoro::Task<> ScriptedBackEnd::unlockOnServer(QString ticketId) {
    unlockCalls.append(ticketId);
    if (holdUnlocks) {
        co_await signalOf(&unlockGate, &TaskSettled::settled);
    }
    if (unlockFails) {
        throw StateError(QStringLiteral("Sin conexión con el servidor"));
    }
    ++unlocksDone;
}

QCoro::Task<> ScriptedBackEnd::syncOperationsNow() {
    if (holdSync) {
        // The signal must be emitted after this wait begins; an earlier emission is not
        // remembered.
        co_await signalOf(&syncGate, &TaskSettled::settled);
    }
}

void ScriptedBackEnd::kitchenOrdersChanged() {
    ++kitchenChanges;
}

void ScriptedBackEnd::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                   const QStringList& itemIds) {
    papers.append(Paper{kind, order.id(), itemIds});
}

QCoro::Task<> ScriptedBackEnd::storeCatalogTabs(QList<CatalogTab> tabs) {
    if (failTabStore) {
        throw StateError(QStringLiteral("No se pudo guardar la configuración del equipo"));
    }
    storedTabs.append(std::move(tabs));
    co_return;
}

QCoro::Task<> ScriptedBackEnd::storeSelectedCatalogTab(std::optional<QString> id) {
    storedSelections.append(std::move(id));
    co_return;
}

} // namespace tepali::test
