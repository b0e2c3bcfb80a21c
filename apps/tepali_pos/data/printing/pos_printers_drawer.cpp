/*
 * Pulses the cash drawer through the back end, either on a worker's request or after a sale with a
 * cash payment. On request, the permission and a drawer printer are checked first, a failed pulse
 * is thrown to the caller, and a successful one is audited. After a sale nobody waits for the
 * pulse, so its failure goes out through `notifyPrintProblem` instead. Both ways word a failure
 * with `pulseFailure`.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/context/model_gone.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

const QString kDrawerFailed = QStringLiteral("No se pudo abrir la gaveta: ");

/// The sentence of a failed pulse: the error's own message, else how the model words the error.
QString pulseFailure(const std::exception_ptr& failure) {
    // Rethrowing is the way to get back the type of a stored exception, which decides the wording.
    try {
        std::rethrow_exception(failure);
    } catch (const TepaliError& error) {
        return kDrawerFailed + error.message();
    } catch (...) {
        return kDrawerFailed + describePosError(std::current_exception());
    }
}

} // namespace

void PosPrinters::notifyPrintProblem(const QString& text) {
    if (!m_context.disposed()) {
        Q_EMIT printProblem(text);
    }
    // Comes after the signal so that listeners get the problem before `changed()`.
    notifyChanged();
}

QCoro::Task<QString> PosPrinters::openCashDrawer(PosWorker worker) {
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::openDrawer());
    const std::optional<PrinterConfig> printer = drawerPrinter();
    if (!printer) {
        throw PosActionException(QStringLiteral("Este equipo no tiene gaveta: actívala en Configuración → "
                                                "Impresoras, en la impresora que la tiene conectada"));
    }
    // The printers may be destroyed while the pulse is awaited. The pointer then turns null, and
    // no member may be touched.
    const QPointer<PosPrinters> self(this);
    std::exception_ptr failure;
    try {
        auto pulse = m_backend.sendCashDrawerPulse(*printer);
        co_await std::move(pulse);
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before `self` because wording the error uses no member, so the caller hears of the
    // failed pulse even when the model is gone.
    if (failure) {
        throw PosActionException(pulseFailure(failure));
    }
    if (!self) {
        throw modelGone();
    }
    // Without an open session the opening is still audited, with no session id.
    const std::optional<CashSession> session = m_cash.openCashSession();
    const std::optional<QString> sessionId = session ? std::optional<QString>(session->id()) : std::nullopt;
    m_context.audit(AuditEntry::drawerOpened(m_context.newId(), m_context.clock()->now(), sessionId,
                                             worker.id(), printer->name()));
    co_return m_business.isDemo() ? QStringLiteral("Gaveta abierta (demostración)")
                                  : QStringLiteral("Gaveta abierta");
}

void PosPrinters::openDrawerAfterSale(const ClosedSale& sale) {
    const std::optional<PrinterConfig> printer = drawerPrinter();
    const QList<Payment>& payments = sale.payments();
    if (!printer || std::none_of(payments.cbegin(), payments.cend(),
                                 [](const Payment& payment) { return payment.method().isCash(); })) {
        return;
    }
    // The task is dropped, not awaited: a QCoro coroutine starts at once and runs on by itself,
    // with its own copy of the printer.
    _pulseAfterSale(*printer);
}

QCoro::Task<> PosPrinters::_pulseAfterSale(PrinterConfig printer) {
    const QPointer<PosPrinters> self(this);
    std::exception_ptr failure;
    try {
        auto pulse = m_backend.sendCashDrawerPulse(std::move(printer));
        co_await std::move(pulse);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !m_context.disposed()) {
        notifyPrintProblem(pulseFailure(failure));
    }
}

} // namespace tepali
