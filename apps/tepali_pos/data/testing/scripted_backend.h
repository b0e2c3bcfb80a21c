#pragma once

#include <exception>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali::test {

/// The demonstration's content behind answers each case sets, recording what the model stores,
/// sends and asks. Every setting starts at the demonstration's own answer; `linked` makes it act as
/// a linked device (locks are renewed, kitchen papers are queued), and `pollsServer` makes its
/// inboxes polled as a server's rather than re-read as the demonstration's own list.
class ScriptedBackend : public DemoBackend {
public:
    /// As the demonstration, as a linked device, or as a linked device whose inboxes are polled.
    enum class Acting { demonstration, linkedDevice, linkedInbox };

    explicit ScriptedBackend(Acting acting = Acting::demonstration)
        : linked(acting != Acting::demonstration)
        , pollsServer(acting == Acting::linkedInbox) {}

    /// A kitchen paper the model queued.
    struct Paper {
        KitchenPrintKind kind;
        QString orderId;
        QStringList itemIds;

        bool operator==(const Paper&) const = default;
    };

    bool linked = false;
    bool pollsServer = false;

    // What the model stores.

    QList<PosEvent> persisted;
    /// Persisting fails while set.
    bool failPersist = false;
    QList<PinLockout> storedLockouts;
    int previousFetches = 0;
    bool failTabStore = false;
    QList<QList<CatalogTab>> storedTabs;
    QList<std::optional<QString>> storedSelections;

    // Locks, the operations sync and the kitchen.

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

    // The business's switches and the inboxes.

    bool qrOn = false;
    bool deliveryOn = false;
    std::optional<bool> activeWaiter;
    std::optional<QString> series = QStringLiteral("P01");
    int refreshes = 0;
    /// Configuration pulls wait until the gate's `settled()` is emitted, or the back end is gone.
    bool holdRefresh = false;
    TaskSettled refreshGate;
    /// The combined inbox answers this when set, else the demonstration's lists; `inboxFailure`
    /// fails it instead.
    std::optional<PosInbox> inboxAnswer;
    std::exception_ptr inboxFailure;
    std::exception_ptr qrFailure;
    std::exception_ptr deliveryFailure;
    /// Link-order inbox fetches wait until the gate's `settled()` is emitted.
    bool holdPolls = false;
    TaskSettled pollGate;
    int combinedPolls = 0;
    int qrPolls = 0;
    int deliveryPolls = 0;

    /// Answers of the next QR responses, first first; the demonstration answers once they ran out.
    QList<QrAnswer> qrAnswers;
    /// QR responses fail with this before they reach the server, as an answer lost on the way.
    std::exception_ptr responseFailure;
    /// QR responses wait until the gate's `settled()` is emitted.
    bool holdResponses = false;
    TaskSettled responseGate;
    /// Each response: order id, "aceptar" or "rechazar", and the ticket id or the reason.
    QStringList qrResponses;

    /// Answers of the next seen, load and reject steps; the demonstration answers once they ran out.
    QList<DeliveryAnswer> stepAnswers;
    std::exception_ptr stepFailure;
    /// Answers of the next takes; the demonstration answers once they ran out. `takeFailure` fails
    /// each take while it is set.
    QList<DeliveryAnswer> takeAnswers;
    std::exception_ptr takeFailure;
    /// Takes wait until the gate's `settled()` is emitted.
    bool holdTakes = false;
    TaskSettled takeGate;
    /// Each take: order id and ticket id.
    QStringList takes;
    /// Papers, a link order's slip among them, wait until the gate's `settled()` is emitted.
    bool holdPapers = false;
    TaskSettled paperGate;
    int sentPapers = 0;

    bool isDemo() const override { return !linked; }
    QCoro::Task<> persist(PosEvent event) override;
    void savePinLockout(const PinLockout& lockout) override;
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;

    QCoro::Task<> syncOperationsNow() override;
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;

    bool qrOrdersEnabled() const override { return qrOn; }
    bool deliveryEnabled() const override { return deliveryOn; }
    bool hasActiveWaiter() const override { return activeWaiter.value_or(DemoBackend::hasActiveWaiter()); }
    std::optional<QString> receiptSeries() const override { return series; }
    QCoro::Task<> refresh() override;
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override;
    QCoro::Task<PosInbox> fetchOrderInbox() override;
    QCoro::Task<QList<QrOrder>> fetchQrInbox() override;
    QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() override;
    QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                            std::optional<QString> reason,
                                            std::optional<QString> ticketId) override;
    QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                     QString workerId) override;
    QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                       QString workerId) override;
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;

private:
    /// The next scripted step answer, or none to let the demonstration answer.
    std::optional<DeliveryAnswer> scriptedStep();
};

} // namespace tepali::test
