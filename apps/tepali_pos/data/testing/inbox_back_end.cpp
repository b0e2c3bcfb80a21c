/*
 * Scripts the server side of the order inboxes on top of ScriptedBackEnd. Each fetch, QR response,
 * take and paper is first counted or recorded; then, where the method has them, come the gate it
 * may wait on, the failure it may throw and the answer a test has set. With none of these in
 * force, the call goes on to the base class. Seen, load and reject share one queue and one failure
 * through scriptedStep().
 */
#include "apps/tepali_pos/data/testing/inbox_back_end.h"

#include <utility>

#include "tepali_data/async/signal_wait.h"

namespace tepali::test {

InboxBackEnd::InboxBackEnd(std::shared_ptr<FixedClock> clock)
    : ScriptedBackEnd(std::move(clock)) {}

// Does no work beyond the count, so a refresh changes neither the lists nor the switches.
QCoro::Task<> InboxBackEnd::refresh() {
    ++refreshes;
    co_return;
}

QCoro::Task<PosInbox> InboxBackEnd::fetchOrderInbox() {
    ++combinedPolls;
    // The poll is already counted, so failed polls count too, and the failure wins when an answer
    // is also set.
    if (inboxFailure) {
        std::rethrow_exception(inboxFailure);
    }
    // The answer is copied and stays set, so it serves every later poll until a test clears it,
    // unlike the queued answers below, which are used up.
    if (inboxAnswer) {
        const PosInbox answer = *inboxAnswer;
        co_return answer;
    }
    auto demo = ScriptedBackEnd::fetchOrderInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QList<QrOrder>> InboxBackEnd::fetchQrInbox() {
    ++qrPolls;
    if (qrFailure) {
        std::rethrow_exception(qrFailure);
    }
    auto demo = ScriptedBackEnd::fetchQrInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QList<DeliveryOrder>> InboxBackEnd::fetchDeliveryInbox() {
    ++deliveryPolls;
    // The flag is read once on entry: clearing it later does not release a fetch that is already
    // waiting, only the gate's signal does. The failure is read after the wait, so a test can set
    // it while the fetch is held.
    if (holdPolls) {
        co_await signalOf(&pollGate, &TaskSettled::settled);
    }
    if (deliveryFailure) {
        std::rethrow_exception(deliveryFailure);
    }
    auto demo = ScriptedBackEnd::fetchDeliveryInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QrAnswer> InboxBackEnd::respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                      std::optional<QString> reason,
                                                      std::optional<QString> ticketId) {
    // Recorded before the wait and before the arguments are moved away below. Order "q1" accepted
    // with ticket "t1" gives "q1 aceptar t1"; a missing ticket id or reason leaves a trailing
    // space.
    qrResponses.append(orderId + QStringLiteral(" ") +
                       (accept ? QStringLiteral("aceptar ") + ticketId.value_or(QString())
                               : QStringLiteral("rechazar ") + reason.value_or(QString())));
    if (holdResponses) {
        co_await signalOf(&responseGate, &TaskSettled::settled);
    }
    // Looked up after the wait, so a test can queue the answer while the response is held.
    if (!qrAnswers.isEmpty()) {
        const QrAnswer answer = qrAnswers.takeFirst();
        co_return answer;
    }
    auto demo = ScriptedBackEnd::respondQrOnServer(std::move(orderId), accept, std::move(workerId),
                                                   std::move(reason), std::move(ticketId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> InboxBackEnd::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                               QString workerId) {
    takes.append(orderId + QStringLiteral(" ") + ticketId);
    if (holdTakes) {
        co_await signalOf(&takeGate, &TaskSettled::settled);
    }
    // Checked before the queue, so a failing take is recorded in `takes` but uses up no answer.
    if (takeFailure) {
        std::rethrow_exception(takeFailure);
    }
    if (!takeAnswers.isEmpty()) {
        const DeliveryAnswer answer = takeAnswers.takeFirst();
        co_return answer;
    }
    auto demo =
        ScriptedBackEnd::takeDeliveryOnServer(std::move(orderId), std::move(ticketId), std::move(workerId));
    co_return co_await std::move(demo);
}

// The queue follows the order of calls, not the kind of step: with two answers queued, a seen step
// followed by a load step takes the first and then the second. A set failure is thrown again on
// each step and leaves the queue untouched. Thrown inside the calling coroutine, it reaches
// whoever awaits that step.
std::optional<DeliveryAnswer> InboxBackEnd::scriptedStep() {
    if (stepFailure) {
        std::rethrow_exception(stepFailure);
    }
    if (!stepAnswers.isEmpty()) {
        return stepAnswers.takeFirst();
    }
    return std::nullopt;
}

QCoro::Task<DeliveryAnswer> InboxBackEnd::seenDeliveryOnServer(QString orderId, QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo = ScriptedBackEnd::seenDeliveryOnServer(std::move(orderId), std::move(workerId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> InboxBackEnd::loadDeliveryOnServer(QString orderId, QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo = ScriptedBackEnd::loadDeliveryOnServer(std::move(orderId), std::move(workerId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> InboxBackEnd::rejectDeliveryOnServer(QString orderId, QString reason,
                                                                 QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo =
        ScriptedBackEnd::rejectDeliveryOnServer(std::move(orderId), std::move(reason), std::move(workerId));
    co_return co_await std::move(demo);
}

// Counted before the wait, so `sentPapers` includes papers still held at the gate.
QCoro::Task<PrintResult> InboxBackEnd::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    ++sentPapers;
    if (holdPapers) {
        co_await signalOf(&paperGate, &TaskSettled::settled);
    }
    auto demo = ScriptedBackEnd::sendPaper(std::move(printer), std::move(paper));
    co_return co_await std::move(demo);
}

InboxAnswer refusedBy(const char* state) {
    return InboxAnswer(false, QString::fromUtf8(state), QStringLiteral("Rosa"), QStringLiteral("Caja 2"));
}

DeliveryOrder ajiLinkOrder(const QDateTime& date) {
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = QStringLiteral("d1"),
        .number = QStringLiteral("DL-7"),
        .status = DeliveryStatus::pending,
        .total = Money(2800),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .unitPrice = Money(2800)})},
        .customer = QStringLiteral("Lucía"),
        .date = date,
    });
}

} // namespace tepali::test
