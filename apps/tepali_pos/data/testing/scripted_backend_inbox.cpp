/*
 * Lets a test steer the inbox, order and print calls of a demonstration back end: calls can be
 * counted or recorded, held at a gate, made to fail or answered from a script. Where nothing is
 * scripted, a call falls through to DemoBackend, so a test sets up just the part it is about. The
 * coroutines run up to their first wait as soon as they are called, so a test can read counts and
 * records while a call is still held. A held call goes on when its gate emits settled.
 */
#include "apps/tepali_pos/data/testing/scripted_backend.h"

#include <utility>

#include "tepali_data/async/signal_wait.h"

namespace tepali::test {

// None is a different answer from an empty list: while pollsServer is set, the caller is told
// nothing of the demonstration's own orders.
std::optional<QList<DeliveryOrder>> ScriptedBackend::ownDeliveryOrders() const {
    if (pollsServer) {
        return std::nullopt;
    }
    return DemoBackend::ownDeliveryOrders();
}

QCoro::Task<> ScriptedBackend::refresh() {
    ++refreshes;
    if (holdRefresh) {
        // Nothing of the back end is touched after the wait: it may end with the back end.
        auto opened = signalOf(&refreshGate, &TaskSettled::settled);
        co_await std::move(opened);
    }
}

QCoro::Task<PosInbox> ScriptedBackend::fetchOrderInbox() {
    ++combinedPolls;
    // A failure wins over a scripted answer. It is thrown inside the coroutine, so the caller
    // meets it on awaiting the task, not on making the call.
    if (inboxFailure) {
        std::rethrow_exception(inboxFailure);
    }
    if (inboxAnswer) {
        // The answer is copied and stays set, so later polls get it again until the test changes
        // it.
        const PosInbox answer = *inboxAnswer;
        co_return answer;
    }
    auto demo = DemoBackend::fetchOrderInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QList<QrOrder>> ScriptedBackend::fetchQrInbox() {
    ++qrPolls;
    if (qrFailure) {
        std::rethrow_exception(qrFailure);
    }
    auto demo = DemoBackend::fetchQrInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QList<DeliveryOrder>> ScriptedBackend::fetchDeliveryInbox() {
    ++deliveryPolls;
    // The wait comes before the failure check, so a test can still set or clear deliveryFailure
    // while the poll is held.
    if (holdPolls) {
        co_await signalOf(&pollGate, &TaskSettled::settled);
    }
    if (deliveryFailure) {
        std::rethrow_exception(deliveryFailure);
    }
    auto demo = DemoBackend::fetchDeliveryInbox();
    co_return co_await std::move(demo);
}

QCoro::Task<QrAnswer> ScriptedBackend::respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                         std::optional<QString> reason,
                                                         std::optional<QString> ticketId) {
    // Checked before the record is made: a response that fails here leaves no line in qrResponses.
    if (responseFailure) {
        std::rethrow_exception(responseFailure);
    }
    // Accepting "q1" on ticket "c1" records "q1 aceptar c1"; refusing it records "q1 rechazar "
    // and the reason. A missing ticket or reason leaves the line ending in the space.
    qrResponses.append(orderId + QStringLiteral(" ") +
                       (accept ? QStringLiteral("aceptar ") + ticketId.value_or(QString())
                               : QStringLiteral("rechazar ") + reason.value_or(QString())));
    if (holdResponses) {
        co_await signalOf(&responseGate, &TaskSettled::settled);
    }
    if (!qrAnswers.isEmpty()) {
        // One scripted answer serves one response, in order; once they are used up, the
        // demonstration answers.
        const QrAnswer answer = qrAnswers.takeFirst();
        co_return answer;
    }
    auto demo = DemoBackend::respondQrOnServer(std::move(orderId), accept, std::move(workerId),
                                               std::move(reason), std::move(ticketId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> ScriptedBackend::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                                  QString workerId) {
    // Recorded ahead of the gate and of the failure check, so takes also lists the ones that are
    // held or fail, unlike qrResponses.
    takes.append(orderId + QStringLiteral(" ") + ticketId);
    if (holdTakes) {
        co_await signalOf(&takeGate, &TaskSettled::settled);
    }
    if (takeFailure) {
        std::rethrow_exception(takeFailure);
    }
    if (!takeAnswers.isEmpty()) {
        const DeliveryAnswer answer = takeAnswers.takeFirst();
        co_return answer;
    }
    auto demo =
        DemoBackend::takeDeliveryOnServer(std::move(orderId), std::move(ticketId), std::move(workerId));
    co_return co_await std::move(demo);
}

// Serves the seen, load and reject steps from one queue, so answers are used in the order of the
// calls, whichever step makes them. A set stepFailure throws without using up an answer.
std::optional<DeliveryAnswer> ScriptedBackend::scriptedStep() {
    if (stepFailure) {
        std::rethrow_exception(stepFailure);
    }
    if (!stepAnswers.isEmpty()) {
        return stepAnswers.takeFirst();
    }
    return std::nullopt;
}

QCoro::Task<DeliveryAnswer> ScriptedBackend::seenDeliveryOnServer(QString orderId, QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo = DemoBackend::seenDeliveryOnServer(std::move(orderId), std::move(workerId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> ScriptedBackend::loadDeliveryOnServer(QString orderId, QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo = DemoBackend::loadDeliveryOnServer(std::move(orderId), std::move(workerId));
    co_return co_await std::move(demo);
}

QCoro::Task<DeliveryAnswer> ScriptedBackend::rejectDeliveryOnServer(QString orderId, QString reason,
                                                                    QString workerId) {
    if (const std::optional<DeliveryAnswer> scripted = scriptedStep()) {
        const DeliveryAnswer answer = *scripted;
        co_return answer;
    }
    auto demo =
        DemoBackend::rejectDeliveryOnServer(std::move(orderId), std::move(reason), std::move(workerId));
    co_return co_await std::move(demo);
}

QCoro::Task<PrintResult> ScriptedBackend::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    // Counted before the gate, while the demonstration gets the paper only after it: a held paper
    // is already in sentPapers.
    ++sentPapers;
    if (holdPapers) {
        co_await signalOf(&paperGate, &TaskSettled::settled);
    }
    auto demo = DemoBackend::sendPaper(std::move(printer), std::move(paper));
    co_return co_await std::move(demo);
}

} // namespace tepali::test
