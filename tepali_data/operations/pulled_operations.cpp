/*
 * Merges pages of rows pulled from the server into this device's local records. A pull takes a
 * guard first, then hands each page with that guard to applyPulled, which runs applyWithin in one
 * transaction. There, rows with local changes at stake are skipped, device-only keys are carried
 * over, and the merged payload is parsed on trial before it is written. A row that fails the trial
 * is reported in the result while the rest of the page goes on. Kitchen orders take their own path
 * through the kitchen store.
 */
#include <optional>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/operations/stored_payload.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {
namespace {

/// The rows of the outbox operations that `condition` selects, by entity and the "id" of their payload.
QSet<OutboxRowKey> outboxKeys(Transaction& transaction, const QString& condition,
                              const QList<SqlValue>& parameters) {
    // The condition becomes part of the SQL text, so it must be fixed text with a placeholder for
    // each value in the parameters. An operation whose payload has no text "id" yields no key and
    // so protects no row.
    QSet<OutboxRowKey> keys;
    for (const SqlRow& row : transaction.select(
             QStringLiteral("SELECT entity, payload_json FROM outbox_ops WHERE ") + condition, parameters)) {
        const auto payload = parseJson(row.text(QStringLiteral("payload_json")));
        if (const auto id = payload && payload->is_object() ? exactText(*payload, "id") : std::nullopt) {
            keys.insert({row.text(QStringLiteral("entity")), *id});
        }
    }
    return keys;
}

/// How a pulled row of one entity fills the record's columns.
struct Columns {
    /// The row key of the column "ticket_id"; "id" for a ticket itself.
    const char* ticketKey;
    /// The row key of the column "cash_session_id".
    const char* sessionKey;
    /// The stored column stays when the row gives none.
    bool keepsStoredSession;
    // The row key of the column "state"; null for an entity that gives none.
    const char* stateKey;
    // The row key tried first for the record's creation time; applyWithin holds the fallbacks.
    const char* timeKey;
};

// The keys of this table also feed pulledEntities, so a new entry is accepted from the server at
// once. It needs its own branch in checkReadable too, or its rows are stored without a trial read.
// Kitchen orders are absent because applyWithin handles them before it looks up columns.
const QHash<QString, Columns>& columnsByEntity() {
    static const QHash<QString, Columns> columns{
        {QStringLiteral("cash_sessions"), {nullptr, "id", false, "status", "opened_at"}},
        {QStringLiteral("cash_movements"), {nullptr, "cash_session_id", false, nullptr, "created_at"}},
        {QStringLiteral("tickets"), {"id", nullptr, true, "status", "created_at"}},
        {QStringLiteral("ticket_items"), {"ticket_id", nullptr, false, nullptr, "created_at"}},
        {QStringLiteral("ticket_tables"), {"ticket_id", nullptr, false, nullptr, "created_at"}},
        {QStringLiteral("payments"), {"ticket_id", "cash_session_id", false, nullptr, "created_at"}},
        {QStringLiteral("refunds"), {"ticket_id", "cash_session_id", false, nullptr, "created_at"}},
        {QStringLiteral("receipts"), {"ticket_id", "cash_session_id", true, "status", "issued_at"}},
        {QStringLiteral("electronic_documents"),
         {"ticket_id", "cash_session_id", true, "status", "created_at"}},
    };
    return columns;
}

// A null key means the entity has no such column, which gives the same empty result as a row
// without that text.
std::optional<QString> columnOf(const Json& row, const char* key) {
    return key ? exactText(row, key) : std::nullopt;
}

/// The largest amount, in céntimos either way, that a pulled row may carry: S/ 1,000 million, far
/// above any restaurant's sale, and small enough that no sum of stored rows can overflow.
constexpr qint64 kMaxPulledCents = 100'000'000'000;

// Both limits are inclusive: 100,000,000,000 passes and 100,000,000,001 raises. A signed 64-bit
// sum reaches about 9.22 × 10^18, which is some 92 million rows at the limit.
void checkAmount(const Money& amount, const QString& what) {
    if (amount.cents() > kMaxPulledCents || amount.cents() < -kMaxPulledCents) {
        throw FormatError(
            what + QStringLiteral(" es un monto demasiado grande en un registro recibido del servidor"));
    }
}

// An absent amount passes, as there is nothing to add up.
void checkAmount(const std::optional<Money>& amount, const QString& what) {
    if (amount) {
        checkAmount(*amount, what);
    }
}

/// Reads the payload as load will read it back, so that a row that would stop the working set from
/// loading is never stored. Cross-row rules (a session replay) are not checked here.
void checkReadable(const QString& entity, const Json& payload, const PaymentMethodRows& methods) {
    // Payments, refunds and sessions are read with the same method lookup. The lambda borrows the
    // methods, so it must not outlive this call.
    const MethodOf methodOf = [&methods](const Json& row) { return methods.methodOf(row); };
    if (entity == u"tickets") {
        // The result is dropped: the call is made for the error it raises when the row can't be
        // read.
        OperationRows::ticketFrom(payload, {}, {});
    } else if (entity == u"ticket_items") {
        const TicketItem item = OperationRows::itemFrom(payload);
        checkAmount(item.unitPrice(), QStringLiteral("«unit_price_cents»"));
        for (const SelectedOption& option : item.selections()) {
            checkAmount(option.extraPrice(), QStringLiteral("«extra_price_cents»"));
        }
        // Each part may be within the limit while the line is not: a unit price of 100,000,000,000
        // passes above, but with quantity 2 the total is 200,000,000,000 and is refused.
        checkAmount(item.originalTotal(), QStringLiteral("El total de la línea"));
    } else if (entity == u"ticket_tables") {
        OperationRows::linkedTable(payload);
    } else if (entity == u"receipts") {
        const Receipt receipt = OperationRows::receiptFrom(payload);
        checkAmount(receipt.total(), QStringLiteral("«total_cents»"));
        if (receipt.discount()) {
            checkAmount(receipt.discount()->amount(), QStringLiteral("«discount_cents»"));
        }
    } else if (entity == u"payments") {
        const Payment payment = OperationRows::paymentFrom(payload, methodOf);
        checkAmount(payment.amount(), QStringLiteral("«amount_cents»"));
        checkAmount(payment.received(), QStringLiteral("«received_cents»"));
    } else if (entity == u"refunds") {
        checkAmount(OperationRows::refundFrom(payload, methodOf).amount(), QStringLiteral("«amount_cents»"));
    } else if (entity == u"cash_movements") {
        checkAmount(OperationRows::movementFrom(payload).amount(), QStringLiteral("«amount_cents»"));
    } else if (entity == u"cash_sessions") {
        const CashSession session = OperationRows::sessionFrom(payload, methodOf, {}, {}, {});
        checkAmount(session.openingCash(), QStringLiteral("«opening_cents»"));
        checkAmount(session.countedCash(), QStringLiteral("«counted_cents»"));
    } else if (entity == u"electronic_documents") {
        ElectronicDocument::fromRow(payload);
    }
}

} // namespace

// Built once, on first use, from the kitchen entity and the keys of the column table, so the
// filter in applyWithin can't drift from the table.
const QSet<QString>& OperationsStore::pulledEntities() {
    static const QSet<QString> entities = [] {
        QSet<QString> names{KitchenOrderStore::entity};
        for (auto entry = columnsByEntity().cbegin(); entry != columnsByEntity().cend(); ++entry) {
            names.insert(entry.key());
        }
        return names;
    }();
    return entities;
}

// Must be taken before the pull starts: skipSet treats operations above this high water as queued
// during the pull, so a guard taken later would count fewer of them.
QCoro::Task<PullGuard> OperationsStore::pullGuard() const {
    PullGuard guard;
    guard.pendingKeys = co_await m_outbox->pendingKeys();
    guard.highWater = co_await m_outbox->highWater();
    co_return guard;
}

QSet<OutboxRowKey> OperationsStore::skipSet(Transaction& transaction,
                                            const std::optional<PullGuard>& guard) const {
    // Operations still waiting are protected with or without a guard.
    QSet<OutboxRowKey> skip = outboxKeys(transaction, QStringLiteral("synced_at IS NULL"), {});
    if (guard) {
        // With a guard, acceptance by the server does not end the protection, because a page
        // fetched earlier may hold the row as it was before. With a high water of 40, operation 41
        // still protects its row after it has been sent, and so do the keys that were pending when
        // the guard was taken.
        skip.unite(guard->pendingKeys);
        skip.unite(outboxKeys(transaction, QStringLiteral("rowid > ?"), {guard->highWater}));
    }
    return skip;
}

QCoro::Task<PulledRowsApplied> OperationsStore::applyPulled(QList<PulledRow> rows,
                                                            std::optional<PullGuard> guard) const {
    // An empty page returns zero counts without opening a transaction.
    if (rows.isEmpty()) {
        co_return PulledRowsApplied{};
    }
    // The body owns the rows and the guard, since it is handed on to the database and runs from
    // there. It also holds this store by pointer, so the store must outlive the task.
    auto body = [this, rows = std::move(rows), guard = std::move(guard)](Transaction& transaction) {
        return applyWithin(transaction, rows, guard);
    };
    co_return co_await m_database->transaction(std::move(body));
}

PulledRowsApplied OperationsStore::applyWithin(Transaction& transaction, const QList<PulledRow>& rows,
                                               const std::optional<PullGuard>& guard) const {
    // Read inside the transaction: an event recorded while the page was on its way is protected too.
    const QSet<OutboxRowKey> skip = skipSet(transaction, guard);
    // Read once for the whole page; payment methods are not among the pulled entities, so no row
    // of the page can change them.
    const PaymentMethodRows methods = methodRows(transaction);
    PulledRowsApplied result;
    for (const PulledRow& pulled : rows) {
        const Json& row = pulled.row;
        const auto id = row.is_object() ? exactText(row, "id") : std::nullopt;
        // These rows are dropped without being counted or reported. A row with no "business_id" is
        // dropped as well, because an empty optional differs from the business's id.
        if (!id || !pulledEntities().contains(pulled.entity) ||
            exactText(row, "business_id") != m_businessId) {
            continue;
        }
        // Handled before the skip set is consulted, so a waiting operation does not hold back a
        // kitchen order. A row that gives no order is passed over and does not appear among the
        // refused.
        if (pulled.entity == KitchenOrderStore::entity) {
            if (const auto order = KitchenOrderStore::orderOf(row)) {
                m_kitchenOrders->upsertWithin(transaction, *order);
                ++result.applied;
                result.kitchenOrderIds.insert(order->id());
            }
            continue;
        }
        if (skip.contains({pulled.entity, *id})) {
            continue;
        }

        const auto stored = m_database->localRecords().selectFirst(
            transaction, QStringLiteral("WHERE entity = ? AND id = ?"), {pulled.entity, *id});
        const Json storedObject = stored ? storedPayload(stored->payload()) : Json::object();
        // The server's row is the base, and the stored record adds just its "local_" keys, which
        // win over pulled ones of the same name. Other stored keys missing from the pulled row are
        // gone after the write.
        Json payload = row;
        for (const auto& [key, value] : storedObject.items()) {
            if (QString::fromStdString(key).startsWith(u"local_")) {
                payload[key] = value;
            }
        }
        // Copies the method's code, name and kind into the row, so methodOf can still name it once
        // the mirror no longer has that id. A code already present, such as one carried over from
        // the stored record, is left alone.
        if ((pulled.entity == u"payments" || pulled.entity == u"refunds") &&
            payload.value("local_method_code", Json()).is_null()) {
            const auto methodId = exactText(payload, "payment_method_id");
            const Json method = methodId ? methods.rowWithId(*methodId) : Json();
            if (!method.is_null()) {
                payload["local_method_code"] = method.value("code", Json());
                payload["local_method_name"] = method.value("name", Json());
                payload["local_method_kind"] = method.value("kind", Json());
            }
        }

        // The merged payload is tested, not the bare row, because the merged one is what load will
        // read. A refusal leaves a record already stored as it was and moves on to the next row.
        // An exception of another type is not caught here and ends the page.
        try {
            checkReadable(pulled.entity, payload, methods);
        } catch (const TepaliError& refusal) {
            qCWarning(syncLog).noquote()
                << "Refused a pulled" << pulled.entity << "row" << *id << "-" << refusal.message();
            result.refused.append({pulled.entity, *id, refusal.message()});
            continue;
        }

        // The const lookup returns a copy, which this reference keeps alive. The entity is known
        // to be in the table, thanks to the filter and the kitchen branch above.
        const Columns& columns = columnsByEntity()[pulled.entity];
        const std::optional<QString> ticketId = columnOf(row, columns.ticketKey);
        std::optional<QString> sessionId = columnOf(row, columns.sessionKey);
        // Tickets name no session key, so an update keeps the session the device had stored. For
        // entities without this flag, a row lacking a session clears the column.
        if (!sessionId && columns.keepsStoredSession && stored) {
            sessionId = stored->cashSessionId();
        }
        // The entity's own time comes first, then "created_at", then the stored record's time,
        // then the clock. A receipt issued at 18:00:00 and created at 18:00:05 gets 18:00:00.
        QDateTime createdAt =
            OperationRows::_dateOrNull(payload, columns.timeKey)
                .value_or(OperationRows::_dateOrNull(payload, "created_at").value_or(QDateTime()));
        if (!createdAt.isValid()) {
            createdAt = stored ? stored->createdAt() : m_clock->now().toUTC();
        }
        writeRecord(transaction, pulled.entity, *id, ticketId, sessionId, columnOf(row, columns.stateKey),
                    createdAt, payload);
        ++result.applied;

        // Runs after the write, so the new link is among the records selected and has to be passed
        // over by its id. Since each row is handled in turn, the later of two links to one table
        // in the same page remains.
        if (pulled.entity == u"ticket_tables" && ticketId) {
            const auto tableId = exactText(payload, "table_id");
            for (const LocalRecord& other : m_database->localRecords().select(
                     transaction, QStringLiteral("WHERE entity = ? AND ticket_id = ?"),
                     {pulled.entity, *ticketId})) {
                if (other.id() == *id || skip.contains({pulled.entity, other.id()}) || !tableId) {
                    continue;
                }
                // The table is compared through the payload, as the record has no column for it.
                if (exactText(storedPayload(other.payload()), "table_id") == tableId) {
                    m_database->localRecords().remove(transaction, QStringLiteral("entity = ? AND id = ?"),
                                                      {pulled.entity, other.id()});
                }
            }
        }
    }
    return result;
}

} // namespace tepali
