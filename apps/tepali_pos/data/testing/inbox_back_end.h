#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/testing/scripted_back_end.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali::test {

/// The demonstration's inboxes acting as a linked device's back end: the inbox switches, the fetched
/// inboxes and the answers to QR and link-order steps are what each case sets, falling back to the
/// demonstration's own server bodies, and every call is recorded.
class InboxBackEnd : public ScriptedBackEnd {
public:
    explicit InboxBackEnd(std::shared_ptr<FixedClock> clock);

    bool qrOrdersEnabled() const override { return qrOn; }
    bool deliveryEnabled() const override { return deliveryOn; }
    bool hasActiveWaiter() const override {
        return activeWaiter.value_or(ScriptedBackEnd::hasActiveWaiter());
    }
    QCoro::Task<> refresh() override;
    std::optional<QString> receiptSeries() const override { return series; }
    /// None: polls as a linked device does, not as the demonstration re-reads its list.
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override { return std::nullopt; }

    bool qrOn = false;
    bool deliveryOn = false;
    std::optional<bool> activeWaiter;
    std::optional<QString> series = QStringLiteral("P01");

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
    int refreshes = 0;

    /// Answers of the next QR responses, first first; the demonstration answers once they ran out.
    QList<QrAnswer> qrAnswers;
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

protected:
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

/// An answer refused with `state`, naming Rosa on Caja 2.
InboxAnswer refusedBy(const char* state);

/// Link order DL-7 of Lucía, made at `date`: one ají de gallina of S/ 28.00, waiting.
DeliveryOrder ajiLinkOrder(const QDateTime& date);

} // namespace tepali::test
