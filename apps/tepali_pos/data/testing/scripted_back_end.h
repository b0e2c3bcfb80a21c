#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali::test {

/// The demonstration's content behind hooks that answer as each case needs and record their calls,
/// acting as a linked device: locks are renewed and kitchen papers are queued.
class ScriptedBackEnd : public SaleDayModel {
public:
    explicit ScriptedBackEnd(std::shared_ptr<FixedClock> clock);

    /// A kitchen paper the model queued.
    struct Paper {
        KitchenPrintKind kind;
        QString orderId;
        QStringList itemIds;

        bool operator==(const Paper&) const = default;
    };

    /// Answers of the next lock requests, first first; granted once they ran out.
    QList<LockAnswer> lockAnswers;
    /// Lock and unlock requests fail as an unreachable back end would.
    bool lockFails = false;
    bool unlockFails = false;
    /// Lock and unlock requests wait until the gate's `settled()` is emitted.
    bool holdLocks = false;
    bool holdUnlocks = false;
    /// The operations sync never ends.
    bool holdSync = false;
    TaskSettled lockGate;
    TaskSettled unlockGate;
    TaskSettled syncGate;

    QStringList lockCalls;
    QStringList unlockCalls;
    /// Unlock requests that completed.
    int unlocksDone = 0;
    QList<Paper> papers;
    int kitchenChanges = 0;
    bool failTabStore = false;
    QList<QList<CatalogTab>> storedTabs;
    QList<std::optional<QString>> storedSelections;

    bool isDemo() const override { return false; }
    QCoro::Task<> syncOperationsNow() override;

protected:
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
};

} // namespace tepali::test
