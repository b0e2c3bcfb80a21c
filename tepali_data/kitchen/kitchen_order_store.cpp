/*
 * Keeps kitchen orders as JSON payloads in the local records, each with a mark telling whether it
 * still has to reach the display. Local changes come in through upsertWithin, inside the caller's
 * transaction, and the display's versions through applyFromKitchen, which opens its own; both
 * merge with the stored order before writing. The queries share list, which narrows by SQL first
 * and by payload afterwards, and returns the oldest orders first.
 */
#include "tepali_data/kitchen/kitchen_order_store.h"

#include <algorithm>
#include <utility>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

namespace {

// Key of the delivery mark inside the payload. _write adds it after rowOf, so the row queued for
// upload does not carry it.
const char lanPendingKey[] = "local_lan_pending";

/// The stored object of a payload; a payload that is not a JSON object is a damaged record.
Json payloadObject(const QString& payload) {
    const auto object = parseJson(payload);
    if (!object || !object->is_object()) {
        throw FormatError(QStringLiteral("Una comanda guardada en el equipo no es un objeto JSON"), payload);
    }
    return *object;
}

// The sort is stable, so orders sent at the same moment keep the sequence in which they were
// selected.
QList<KitchenOrder> sortedBySentAt(QList<KitchenOrder> orders) {
    std::stable_sort(orders.begin(), orders.end(),
                     [](const KitchenOrder& a, const KitchenOrder& b) { return a.sentAt() < b.sentAt(); });
    return orders;
}

} // namespace

KitchenOrderStore::KitchenOrderStore(std::shared_ptr<TepaliLocalDatabase> database, QString businessId,
                                     std::shared_ptr<const OutboxRepository> outbox,
                                     std::shared_ptr<const Clock> clock)
    : m_database(std::move(database))
    , m_businessId(std::move(businessId))
    , m_outbox(std::move(outbox))
    , m_clock(std::move(clock)) {}

Json KitchenOrderStore::rowOf(const KitchenOrder& order, const QString& businessId) {
    Json row = order.toJson();
    row["business_id"] = businessId;
    row["created_at"] = isoUtcText(order.sentAt());
    return row;
}

// Turns these three errors into no order, so that list can skip one unreadable order instead of
// failing as a whole. Other exceptions pass through.
std::optional<KitchenOrder> KitchenOrderStore::orderOf(const Json& object) {
    try {
        return KitchenOrder::fromJson(object);
    } catch (const FormatError&) {
        return std::nullopt;
    } catch (const InvalidArgumentError&) {
        return std::nullopt;
    } catch (const JsonTypeError&) {
        return std::nullopt;
    }
}

// Gives nothing both for a missing record and for an object that is not a valid order; the two
// writing methods then store the new order without merging. A payload that is not an object throws
// instead.
std::optional<KitchenOrderStore::Stored> KitchenOrderStore::_read(Transaction& transaction,
                                                                  const QString& id) const {
    const auto record = m_database->localRecords().selectFirst(
        transaction, QStringLiteral("WHERE entity = ? AND id = ?"), {entity, id});
    if (!record) {
        return std::nullopt;
    }
    const Json object = payloadObject(record->payload());
    auto order = orderOf(object);
    if (!order) {
        return std::nullopt;
    }
    // Only a JSON true counts as pending; a missing key or any other value reads as false.
    return Stored{std::move(*order), object.value(lanPendingKey, Json()) == Json(true)};
}

void KitchenOrderStore::_write(Transaction& transaction, const KitchenOrder& order, bool lanPending) const {
    Json payload = rowOf(order, m_businessId);
    payload[lanPendingKey] = lanPending;
    m_database->localRecords().upsert(
        transaction,
        LocalRecordsCompanion::insert(entity, order.id(), m_businessId, order.sentAt(), dumpJson(payload))
            .withTicketId(order.ticketId())
            .withCashSessionId(std::nullopt)
            .withState(codeOf(order.status())));
}

// Returns the merged order, which can differ from the one passed in. Without a lanPending value
// the stored mark is kept, or false is used for a new order. Record and outbox entry share the
// caller's transaction, so they are committed or rolled back together.
KitchenOrder KitchenOrderStore::upsertWithin(Transaction& transaction, const KitchenOrder& order,
                                             std::optional<bool> lanPending, bool upload) const {
    const auto stored = _read(transaction, order.id());
    const KitchenOrder toStore = stored ? stored->order.mergedWith(order) : order;
    const bool mark = lanPending.value_or(stored && stored->lanPending);
    _write(transaction, toStore, mark);
    if (upload) {
        m_outbox->enqueueWithin(transaction, entity, rowOf(toStore, m_businessId));
    }
    return toStore;
}

QCoro::Task<std::pair<KitchenOrder, bool>> KitchenOrderStore::applyFromKitchen(KitchenOrder incoming) const {
    // The transaction is made apart from the co_await: g++ 12 destroys a lambda argument twice when
    // the call sits inside the co_await expression.
    auto stored = m_database->transaction([this, incoming](Transaction& transaction) {
        const auto current = _read(transaction, incoming.id());
        if (!current) {
            _write(transaction, incoming, false);
            return std::pair{incoming, true};
        }
        const KitchenOrder merged = current->order.mergedWith(incoming);
        // This step can clear the mark but not set it: a pending order stays pending until the
        // incoming version covers the stored one.
        const bool mark = current->lanPending && !incoming.covers(current->order);
        const bool changed = !merged.sameAs(current->order);
        // The mark can change while the order does not, as when the display confirms exactly what
        // is stored. That must be written too, or pendingDelivery would go on returning the order;
        // the result still reports no change.
        if (changed || mark != current->lanPending) {
            _write(transaction, merged, mark);
        }
        return std::pair{merged, changed};
    });
    co_return co_await std::move(stored);
}

QCoro::Task<QList<KitchenOrder>> KitchenOrderStore::pendingDelivery(QDateTime since) const {
    return list(QStringLiteral("created_at >= ?"), {sqlTime(since)}, true);
}

QCoro::Task<QList<KitchenOrder>> KitchenOrderStore::recent(QDateTime since,
                                                           std::optional<QSet<QString>> among) const {
    const QDateTime twoDaysAgo = m_clock->now().addSecs(-48 * 3600);
    // With since 24 hours back, an order of 30 hours ago is returned while preparing but not once
    // ready, and one of 50 hours ago is left out in either state. IS NOT, unlike <>, also lets a
    // null state count as not ready.
    return list(QStringLiteral("(created_at >= ? OR (state IS NOT ? AND created_at >= ?))"),
                {sqlTime(since), QStringLiteral("ready"), sqlTime(twoDaysAgo)}, false, std::move(among));
}

QCoro::Task<QList<KitchenOrder>> KitchenOrderStore::forTickets(QStringList ticketIds,
                                                               std::optional<QSet<QString>> among) const {
    // No tickets means no orders, so no transaction is opened. The lambda captures nothing, so its
    // coroutine does not depend on the temporary lambda object.
    if (ticketIds.isEmpty()) {
        return []() -> QCoro::Task<QList<KitchenOrder>> { co_return QList<KitchenOrder>(); }();
    }
    QList<SqlValue> parameters;
    for (const QString& id : std::as_const(ticketIds)) {
        parameters.append(id);
    }
    return list(QStringLiteral("ticket_id IN (") + placeholders(ticketIds.size()) + u')', parameters, false,
                std::move(among));
}

QCoro::Task<QList<KitchenOrder>> KitchenOrderStore::list(QString condition, QList<SqlValue> parameters,
                                                         bool onlyPending,
                                                         std::optional<QSet<QString>> among) const {
    // Values bind by position: the entity and business come first, as in the clause below, then
    // those of the condition.
    const QList<SqlValue> bound = QList<SqlValue>{entity, m_businessId} + parameters;
    const QString clauses = QStringLiteral("WHERE entity = ? AND business_id = ? AND ") + condition;
    auto selected = m_database->transaction([this, clauses, bound](Transaction& transaction) {
        return m_database->localRecords().select(transaction, clauses, bound);
    });
    const QList<LocalRecord> records = co_await std::move(selected);
    QList<KitchenOrder> orders;
    for (const LocalRecord& record : records) {
        const Json object = payloadObject(record.payload());
        // The mark lives in the payload and not in a column of its own, so it is tested here and
        // not in the SQL.
        if ((onlyPending && object.value(lanPendingKey, Json()) != Json(true)) ||
            (among && !among->contains(record.id()))) {
            continue;
        }
        if (auto order = orderOf(object)) {
            orders.append(std::move(*order));
        }
    }
    co_return sortedBySentAt(std::move(orders));
}

} // namespace tepali
