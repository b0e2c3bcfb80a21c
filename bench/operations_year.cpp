/*
 * Generates the invented sales that the operations benchmarks share and writes a year of them into
 * a cached encrypted database. Tickets grow into charged sales, their events are turned into
 * records, and one transaction a day stores these. The key file beside the database doubles as the
 * mark of a finished cache, so it is written last. Ids come from running numbers, which a caller
 * must not reuse within one file.
 */
#include "bench/operations_year.h"

#include <QDir>
#include <QFile>

#include "bench/unencrypted_benchmark_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::bench {

using test::awaitTask;

namespace {

/// Writes the records of the events straight into "local_records", as a year of pushes and pulls leaves them.
void storeRecords(Transaction& transaction, const TepaliLocalDatabase& database, const OperationRows& rows,
                  const PosEvent& event) {
    // One event can yield several records, for instance a ticket with its lines, payments and
    // receipt. They share the caller's transaction, so an event is stored whole or not at all.
    for (const RecordWrite& write : rows.writesFor(event)) {
        database.localRecords().upsert(
            transaction, LocalRecordsCompanion::insert(write.entity, write.row.at("id").get<QString>(),
                                                       business, write.createdAt, dumpJson(write.payload()))
                             .withTicketId(write.ticketId)
                             .withCashSessionId(write.cashSessionId)
                             .withState(write.state));
    }
}

} // namespace

// The codes match those of the `cash` and `yape` constants, and sales of the year refer to the ids
// given here.
QList<Json> methodRows() {
    return {Json{{"id", "pm-cash"},
                 {"business_id", business},
                 {"code", "efectivo"},
                 {"name", "Efectivo"},
                 {"kind", "cash"}},
            Json{{"id", "pm-yape"},
                 {"business_id", business},
                 {"code", "yape"},
                 {"name", "Yape"},
                 {"kind", "yape"}}};
}

// Pads to nine digits, so ("ticket", 42) gives "ticket-000000042". A longer number is kept whole.
QString idOf(const char* kind, qint64 number) {
    return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(number, 9, 10, QChar(u'0'));
}

// Day 0 is 1 January 2026 and day 364, the last of the year file, 31 December, in local time.
QDateTime dayStart(int day) {
    return QDateTime(QDate(2026, 1, 1).addDays(day), QTime(8, 0));
}

Ticket ticketOf(qint64 number, int lines, const QDateTime& openedAt, TicketStatus status) {
    QList<TicketItem> items;
    for (int line = 0; line < lines; ++line) {
        items.append(TicketItem(TicketItem::Fields{.id = idOf("item", number * 16 + line),
                                                   .productId = QStringLiteral("p%1").arg(line),
                                                   .name = QStringLiteral("Lomo saltado %1").arg(line),
                                                   .unitPrice = Money(3200),
                                                   .quantity = 1,
                                                   .status = ItemStatus::sent,
                                                   .addedBy = QStringLiteral("w1"),
                                                   .sentAt = openedAt}));
    }
    return Ticket(Ticket::Fields{.id = idOf("ticket", number),
                                 .items = items,
                                 .tableIds = {QStringLiteral("m%1").arg(number % 30)},
                                 .status = status,
                                 .orderNumber = QStringLiteral("A-%1").arg(number % 500),
                                 .openedBy = QStringLiteral("w1"),
                                 .openedAt = openedAt,
                                 .deviceId = device});
}

SaleClosed saleOf(qint64 number, int lines, const QString& sessionId, const QDateTime& at) {
    const Ticket ticket = ticketOf(number, lines, at, TicketStatus::paid);
    // The halving drops an odd cent, and the second payment takes the rest so that both add up to
    // the total: 6401 cents would split into 3200 and 3201.
    const Money half(ticket.total().cents() / 2);
    const Receipt receipt(Receipt::Fields{.id = idOf("receipt", number),
                                          .number = ReceiptNumber(QStringLiteral("B01"), number + 1),
                                          .ticketId = ticket.id(),
                                          .total = ticket.total(),
                                          .workerId = QStringLiteral("w1"),
                                          .createdAt = at.addSecs(1800)});
    const ClosedSale sale(sessionId,
                          {Payment(cash, half, Money(20000)), Payment(yape, ticket.total() - half)}, receipt,
                          ticket);
    return SaleClosed(sale, {}, true, std::nullopt);
}

// The key matters only for an encrypted file; the other variant ignores it.
std::shared_ptr<TepaliLocalDatabase> openFile(bool encrypted, const QString& folder, const QString& key) {
    const DatabaseLocation location{folder, folder};
    return encrypted ? TepaliLocalDatabase::openEncrypted(key, location)
                     : UnencryptedBenchmarkDatabase::open(location);
}

void mirrorMethods(TepaliLocalDatabase& database) {
    auto body = [&database](Transaction& transaction) {
        for (const Json& row : methodRows()) {
            database.mirrorRows().upsert(transaction,
                                         MirrorRowsCompanion::insert(QStringLiteral("payment_methods"),
                                                                     row.at("id").get<QString>(), business, 1,
                                                                     dumpJson(row)));
        }
    };
    awaitTask(database.transaction(std::move(body)));
}

// The temporary folder serves only when the environment variable is not set.
QString yearFolder() {
    const QString base =
        qEnvironmentVariable("TEPALI_BENCH_CACHE", QDir::tempPath() + QStringLiteral("/tepali-bench"));
    return base + QStringLiteral("/operations-year");
}

// An unreadable or absent key file gives an empty key, which makeYearFile takes as no cache.
QString yearKey() {
    QFile keyFile(yearFolder() + QStringLiteral("/bench.key"));
    if (keyFile.open(QIODevice::ReadOnly)) {
        return QString::fromLatin1(keyFile.readAll());
    }
    return {};
}

void makeYearFile() {
    // An existing cache is kept as it is, so changed constants or sales show up only after its
    // folder is deleted.
    if (!yearKey().isEmpty()) {
        return;
    }
    // Clears what an interrupted run left behind, as its database would have no stored key.
    QDir(yearFolder()).removeRecursively();
    QDir().mkpath(yearFolder());
    const QString key = DatabaseKeyStore::generate();
    auto database = openFile(true, yearFolder(), key);
    mirrorMethods(*database);
    const PaymentMethodRows methods(methodRows());
    // The lambda refers to `methods`, which must therefore outlive `rows`.
    const OperationRows rows(business, device,
                             [&methods](const PaymentMethod& method) { return methods.idOf(method); });
    // Runs on across days, so that ids never repeat: day 0 sells tickets 1 to 274, day 1 starts at
    // 275.
    qint64 number = 0;
    for (int day = 0; day < yearDays; ++day) {
        auto body = [&, day](Transaction& transaction) {
            const QString sessionId = idOf("session", day);
            const CashSession session =
                CashSession::open(sessionId, Money(10000), QStringLiteral("w1"), dayStart(day));
            // Only the last day keeps its cash session and some tickets open; loadAYear expects
            // exactly its 274 sales and 20 open tickets.
            const bool today = day == yearDays - 1;
            for (int sale = 0; sale < ticketsPerDay; ++sale) {
                // Sales have two to five lines and start two minutes apart, the last at 17:06,
                // well before the session closes at 22:00.
                const SaleClosed event =
                    saleOf(++number, 2 + sale % 4, sessionId, dayStart(day).addSecs(sale * 120));
                storeRecords(transaction, *database, rows, event);
            }
            if (!today) {
                storeRecords(transaction, *database, rows,
                             CashClosed(session.close(Money(10000), QStringLiteral("w1"),
                                                      dayStart(day).addSecs(14 * 3600), std::nullopt)));
                return;
            }
            storeRecords(transaction, *database, rows, CashOpened(session));
            for (int open = 0; open < openTickets; ++open) {
                // Continues after the 100,010 sales, and 20 consecutive numbers fall on different
                // tables, as these repeat every 30.
                const Ticket ticket =
                    ticketOf(++number, 3, dayStart(day).addSecs(open * 60), TicketStatus::open);
                storeRecords(
                    transaction, *database, rows,
                    TicketSaved(ticket, ticket.items(), true, ticket.openedAt().value(), std::nullopt));
            }
        };
        // Waiting here keeps the days in order and the captured references valid while the body
        // runs.
        awaitTask(database->transaction(std::move(body)));
    }
    // The database is closed before its key is saved, so a run that stops earlier is started over
    // next time.
    awaitTask(database->close());
    QFile keyFile(yearFolder() + QStringLiteral("/bench.key"));
    keyFile.open(QIODevice::WriteOnly);
    keyFile.write(key.toLatin1());
}

} // namespace tepali::bench
