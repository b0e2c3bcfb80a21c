/*
 * Supplies fixed sample data and a working database file for tests of the operations store. The
 * constructor opens the file through `reopen()` and then seeds the mirrored payment methods, so a
 * store is ready as soon as the fixture exists. Writes made with `record` go through the store,
 * while the reading helpers query the tables directly with SQL and so show what was really stored.
 * Each helper waits for its own transaction to finish, so a test can check the result on its next
 * line.
 */
#include "tepali_data/operations/testing/operations_fixture.h"

#include "tepali_data/database/transaction.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

using test::awaitTask;

// No zone is given, so Qt reads this as the machine's local time; the instant behind `at(18, 30)`
// depends on where the tests run.
QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute));
}

PaymentMethod cash() {
    return PaymentMethod(QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash);
}

PaymentMethod yape() {
    return PaymentMethod(QStringLiteral("yape"), QStringLiteral("Yape"), PaymentKind::yape);
}

QList<Json> methodRows() {
    // The code, name and kind must stay equal to those in `cash()` and `yape()`, or the stored
    // rows and the domain values would describe different methods.
    return {Json{{"id", "pm-cash"},
                 {"business_id", business},
                 {"code", "efectivo"},
                 {"name", "Efectivo"},
                 {"kind", "cash"},
                 {"active", true},
                 {"sync_seq", 1}},
            Json{{"id", "pm-yape"},
                 {"business_id", business},
                 {"code", "yape"},
                 {"name", "Yape"},
                 {"kind", "yape"},
                 {"active", true},
                 {"sync_seq", 2}}};
}

// The product id and name are derived from `id`: "a" gives product "p-a" named "Plato a", so lines
// with different ids also differ in both.
TicketItem sentLine(const QString& id, qint64 priceCents, int quantity, const QDateTime& sentAt) {
    return TicketItem(TicketItem::Fields{.id = id,
                                         .productId = QStringLiteral("p-") + id,
                                         .name = QStringLiteral("Plato ") + id,
                                         .unitPrice = Money(priceCents),
                                         .quantity = quantity,
                                         .status = ItemStatus::sent,
                                         .addedBy = QStringLiteral("w2"),
                                         .sentAt = sentAt});
}

Ticket dineIn(const QString& id, const QString& orderNumber, const QStringList& tables,
              QList<TicketItem> items, const QDateTime& openedAt) {
    return Ticket(Ticket::Fields{.id = id,
                                 .mode = ServiceMode::dineIn,
                                 .items = std::move(items),
                                 .tableIds = tables,
                                 .orderNumber = orderNumber,
                                 .openedBy = QStringLiteral("w2"),
                                 .openedAt = openedAt,
                                 .deviceId = device});
}

// The clock is set in the initializer list because `reopen()` hands it to the store. Members are
// destroyed in reverse order of declaration, so the store goes before the database, and the
// database before its file.
OperationsFixture::OperationsFixture()
    : clock(std::make_shared<FixedClock>(at(18, 30))) {
    reopen();
    auto body = [this](Transaction& transaction) {
        for (const Json& row : methodRows()) {
            // The id and sequence number are copied out of the row into their own columns, while
            // the whole row is also kept as JSON text.
            database->mirrorRows().upsert(
                transaction,
                MirrorRowsCompanion::insert(QStringLiteral("payment_methods"), row.at("id").get<QString>(),
                                            business, row.at("sync_seq").get<qint64>(), dumpJson(row)));
        }
    };
    awaitTask(database->transaction(std::move(body)));
}

void OperationsFixture::reopen() {
    // The store is dropped first because it was built on the database about to be closed. On the
    // constructor's call there is no database yet, so the close is skipped.
    store.reset();
    if (database) {
        awaitTask(database->close());
    }
    database = file.open();
    // The clock is the same object as before, so a time set by a test survives the reopening.
    store = std::make_unique<OperationsStore>(business, database, device, clock);
}

void OperationsFixture::record(const PosEvent& event) const {
    awaitTask(store->record(event));
}

qint64 OperationsFixture::count(const QString& sql, const QList<SqlValue>& parameters) const {
    auto body = [sql, parameters](Transaction& transaction) {
        // The statement must give at least one row and name its result "n", as in `SELECT COUNT(*)
        // AS n FROM outbox_ops`.
        return transaction.select(sql, parameters).constFirst().integer(QStringLiteral("n"));
    };
    return awaitTask(database->transaction(std::move(body)));
}

Json OperationsFixture::payload(const QString& entity, const QString& id) const {
    auto body = [entity, id](Transaction& transaction) {
        const auto row = transaction.selectFirst(
            QStringLiteral("SELECT payload FROM local_records WHERE entity = ? AND id = ?"), {entity, id});
        return row ? *parseJson(row->text(QStringLiteral("payload"))) : Json();
    };
    return awaitTask(database->transaction(std::move(body)));
}

std::optional<QString> OperationsFixture::column(const QString& entity, const QString& id,
                                                 const QString& name) const {
    auto body = [entity, id, name](Transaction& transaction) -> std::optional<QString> {
        // A column name cannot be bound as a parameter, so it is written into the SQL. The cast
        // lets one helper read columns of different types: an integer 7 comes back as "7", and
        // NULL stays NULL.
        const auto row = transaction.selectFirst(
            QStringLiteral("SELECT CAST(%1 AS TEXT) AS v FROM local_records WHERE entity = ? AND id = ?")
                .arg(name),
            {entity, id});
        return row ? row->optionalText(QStringLiteral("v")) : std::nullopt;
    };
    return awaitTask(database->transaction(std::move(body)));
}

void OperationsFixture::acceptOutbox() const {
    // Any value other than NULL counts as accepted, so 1 is enough. Operations accepted earlier
    // keep their time.
    execute(QStringLiteral("UPDATE outbox_ops SET synced_at = 1 WHERE synced_at IS NULL"));
}

void OperationsFixture::execute(const QString& sql) const {
    auto body = [sql](Transaction& transaction) { transaction.execute(sql); };
    awaitTask(database->transaction(std::move(body)));
}

} // namespace tepali::test
