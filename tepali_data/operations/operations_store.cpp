/*
 * Stores each point-of-sale event as local records and queues the matching outbox operations in
 * the same transaction. `record` reads the mirrored payment methods and, for a change of tables,
 * the stored links, has `OperationRows` build the writes from them, and sends each write either to
 * the kitchen-order store or to `writeRecord` and the outbox. `_records` and `_where` are the
 * reading side: one narrows in SQL, the other in memory over rows already decoded.
 */
#include "tepali_data/operations/operations_store.h"

#include <utility>
#include <variant>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/operations/stored_payload.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {
namespace {

// Each call of the returned function makes a new UUID v7, whose leading part is the time, so ids
// sort roughly by creation.
OutboxRepository::IdSource uuidIds() {
    return [] { return newUuidV7(); };
}

} // namespace

// Members are built in the order the header declares them, not the order written here. The outbox,
// settings and kitchen store use `m_database` and `m_clock`, so those must stay declared before
// them; the parameters themselves have already been moved from.
OperationsStore::OperationsStore(QString businessId, std::shared_ptr<TepaliLocalDatabase> database,
                                 QString deviceId, std::shared_ptr<const Clock> clock)
    : m_businessId(std::move(businessId))
    , m_database(std::move(database))
    , m_deviceId(std::move(deviceId))
    , m_clock(std::move(clock))
    , m_outbox(std::make_shared<OutboxRepository>(m_database, uuidIds(), m_clock))
    , m_settings(m_database)
    , m_kitchenOrders(std::make_unique<KitchenOrderStore>(
          m_database, m_businessId, std::make_shared<OutboxRepository>(m_database, uuidIds(), m_clock),
          m_clock)) {}

// Defined here because the header only declares `KitchenOrderStore`, and destroying the
// `unique_ptr` needs the complete type.
OperationsStore::~OperationsStore() = default;

// Takes the event by value because a coroutine can outlive the caller's argument; the event is
// then moved into the transaction body, which owns it while it runs.
QCoro::Task<> OperationsStore::record(PosEvent event) const {
    // The mirror and the stored links are read inside the same transaction as the writes, so that
    // nothing changes between reading them and storing what was built from them.
    auto body = [this, event = std::move(event)](Transaction& transaction) {
        const PaymentMethodRows methods = methodRows(transaction);
        const OperationRows rows(
            m_businessId, m_deviceId,
            [&methods](const PaymentMethod& method) { return methods.idOf(method); }, m_clock);
        QList<Json> storedLinks;
        // Other events leave the list empty, since only a change of tables compares the new tables
        // with stored links. The read is narrowed to the one ticket.
        if (const auto* changed = std::get_if<TicketTablesChanged>(&event)) {
            storedLinks = _records(transaction, QStringLiteral("ticket_tables"), std::nullopt, std::nullopt,
                                   QStringList{changed->ticket().id()});
        }
        // The full list of writes is built before the first one is stored, so an incomplete event
        // raises with nothing written.
        for (const RecordWrite& write : rows.writesFor(event, storedLinks)) {
            // The kitchen store writes this order itself; going on to the code below would store
            // and queue it a second time.
            if (write.kitchenOrder) {
                m_kitchenOrders->upsertWithin(transaction, *write.kitchenOrder, true, true);
                continue;
            }
            // The stored payload includes the "local_" keys, while the outbox below gets only
            // `row`, which keeps them on this device.
            writeRecord(transaction, write.entity, write.row.at("id").get<QString>(), write.ticketId,
                        write.cashSessionId, write.state, write.createdAt, write.payload());
            m_outbox->enqueueWithin(transaction, write.entity, write.row);
        }
        // Written in the same transaction as the sale, so the last receipt number cannot get ahead
        // of the stored receipts or fall behind them.
        if (const auto* sale = std::get_if<SaleClosed>(&event)) {
            m_settings.writeWithin(transaction, device_setting::lastReceipt,
                                   sale->sale().receipt().number().format());
        }
    };
    co_await m_database->transaction(std::move(body));
}

QCoro::Task<qint64> OperationsStore::pendingUploads() const {
    co_return co_await m_outbox->pendingCount();
}

// Ticket, session and state are stored beside the JSON because `_records` filters on these columns
// without decoding the payload.
void OperationsStore::writeRecord(Transaction& transaction, const QString& entity, const QString& id,
                                  const std::optional<QString>& ticketId,
                                  const std::optional<QString>& cashSessionId,
                                  const std::optional<QString>& state, const QDateTime& createdAt,
                                  const Json& payload) const {
    m_database->localRecords().upsert(
        transaction, LocalRecordsCompanion::insert(entity, id, m_businessId, createdAt, dumpJson(payload))
                         .withTicketId(ticketId)
                         .withCashSessionId(cashSessionId)
                         .withState(state));
}

// Runs for every recorded event, so a change in the mirrored methods counts from the next event
// on.
PaymentMethodRows OperationsStore::methodRows(Transaction& transaction) const {
    QList<Json> rows;
    for (const MirrorRow& row : m_database->mirrorRows().select(
             transaction, QStringLiteral("WHERE entity = ?"), {QStringLiteral("payment_methods")})) {
        rows.append(storedPayload(row.payload()));
    }
    return PaymentMethodRows(std::move(rows));
}

QList<Json> OperationsStore::_records(Transaction& transaction, const QString& entity,
                                      const std::optional<QString>& cashSessionId,
                                      const std::optional<QString>& state,
                                      const std::optional<QStringList>& ticketIds) const {
    // No list means no filter, but an empty list means no tickets. Dropping this return would send
    // an empty IN list to the database.
    if (ticketIds && ticketIds->isEmpty()) {
        return {};
    }
    // Parameters are bound by position, so each condition added below must append its values in
    // the same order as its question marks.
    QString sql = QStringLiteral("SELECT payload FROM local_records WHERE entity = ? AND business_id = ?");
    QList<SqlValue> parameters{entity, m_businessId};
    if (cashSessionId) {
        sql += QStringLiteral(" AND cash_session_id = ?");
        parameters.append(*cashSessionId);
    }
    if (state) {
        sql += QStringLiteral(" AND state = ?");
        parameters.append(*state);
    }
    if (ticketIds) {
        sql += QStringLiteral(" AND ticket_id IN (%1)").arg(placeholders(ticketIds->size()));
        for (const QString& ticketId : *ticketIds) {
            parameters.append(ticketId);
        }
    }
    // Without an explicit order SQLite may return the rows differently depending on the index it
    // picks.
    sql += QStringLiteral(" ORDER BY rowid");
    QList<Json> rows;
    for (const SqlRow& row : transaction.select(sql, parameters)) {
        rows.append(storedPayload(row.text(QStringLiteral("payload"))));
    }
    return rows;
}

QList<Json> OperationsStore::_where(const QList<Json>& rows, std::string_view key, const QString& value) {
    QList<Json> kept;
    for (const Json& row : rows) {
        const auto found = row.find(key);
        // The type is checked before the text is read, so a row with a null, a number or no such
        // key is left out instead of raising. The rows kept stay in their original order.
        if (found != row.end() && found->is_string() && found->get<QString>() == value) {
            kept.append(row);
        }
    }
    return kept;
}

} // namespace tepali
