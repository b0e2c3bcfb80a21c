/*
 * Undoes a charged receipt in two stages. The entry point decides whether a sync has to come
 * first, then hands the work to the model's queue. There the sale is looked up among those kept
 * here, the voiding rules work out the new sale, session and refunds, and these are stored as one
 * event. Memory and listeners follow after storing, so a refusal or a failed store leaves both as
 * they were.
 */
#include "apps/tepali_pos/data/cash/pos_cash.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/sale/receipt_voiding.h"

namespace tepali {

namespace {

using namespace std::chrono_literals;

/// How long the void of an earlier session's sale waits for the other devices' operations, which may
/// have voided or reissued it meanwhile.
constexpr std::chrono::milliseconds kPreviousSaleSyncWait = 5s;

} // namespace

QCoro::Task<ClosedSale> PosCash::voidReceipt(VoidRequest request) {
    // This lookup only decides whether to wait. The queued body searches again, because the sale
    // may have been replaced in the meantime.
    if (_previousCashWith(request.sale.receipt().id())) {
        auto sync = m_context.syncFirst(kPreviousSaleSyncWait);
        co_await std::move(sync);
    }
    auto task =
        m_context._serialized([this, request = std::move(request)]() { return runVoidReceipt(request); });
    co_return co_await std::move(task);
}

QCoro::Task<ClosedSale> PosCash::runVoidReceipt(VoidRequest request) {
    const PosWorker& authoriser = request.authoriser;
    ModelContext::_require(authoriser, Permission::ordersVoid, refusals::voidNotAllowed(authoriser.name()));
    const QString receiptId = request.sale.receipt().id();
    const auto sameReceipt = [&receiptId](const ClosedSale& each) {
        return each.receipt().id() == receiptId;
    };

    // Without a match the index equals `m_sales.size()`, which sends the search on to the earlier
    // sessions. The kept sale is voided, not the request's copy, so an outdated copy cannot void a
    // receipt twice.
    const qsizetype today = std::find_if(m_sales.cbegin(), m_sales.cend(), sameReceipt) - m_sales.cbegin();
    std::optional<PreviousCashSales> earlier;
    std::optional<ClosedSale> current;
    if (today < m_sales.size()) {
        current = m_sales.at(today);
    } else if ((earlier = _previousCashWith(receiptId))) {
        current = *std::find_if(earlier->sales.cbegin(), earlier->sales.cend(), sameReceipt);
    }
    if (!current) {
        throw PosActionException(
            QStringLiteral("Ese recibo no está en este equipo: búscalo otra vez en Recibos"));
    }
    const std::optional<CashSession> open = openCashSession();
    if (!open) {
        throw PosActionException(QStringLiteral("Abre la caja para devolver el dinero de esta venta"));
    }

    const ReceiptVoidingResult voided = ReceiptVoiding::voidReceipt({
        .at = m_context.clock()->now(),
        .authorizedBy = authoriser.id(),
        .mode = request.mode,
        .newId = [this] { return m_context.newId(); },
        .workerId = request.worker.id(),
        .reason = request.reason,
        .sale = *current,
        .session = *open,
    });
    // Stays none for a sale of the current list, which is how the stored event tells the two cases
    // apart.
    const std::optional<QDateTime> earlierOpening =
        earlier ? std::optional<QDateTime>(earlier->openedAt) : std::nullopt;
    // This object may be destroyed while the store is awaited, so `self` is tested before
    // `m_context` is reached through it.
    const QPointer<PosCash> self(this);
    auto stored = m_store.persist(
        ReceiptVoided(voided.sale, voided.session, voided.refunds, request.worker.id(), earlierOpening));
    co_await std::move(stored);
    // The void is already stored here, so its sale is still answered, without touching the
    // members.
    if (!self || m_context.disposed()) {
        co_return voided.sale;
    }

    m_cashSession = voided.session;
    if (earlier) {
        _replacePreviousSale(voided.sale);
    } else {
        std::replace_if(m_sales.begin(), m_sales.end(), sameReceipt, voided.sale);
    }
    notifyChanged();
    Q_EMIT receiptVoided(voided.sale);
    co_return voided.sale;
}

} // namespace tepali
