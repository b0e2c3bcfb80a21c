// Times the operations store: recording a charged sale of 10 lines and 2 payments on the encrypted
// file beside an unencrypted one (medians of single events, the two files taking turns; mostly the
// disk, as SQLite keeps its default journal and sync settings), loading the working set from a year of
// a busy restaurant (about 100,000 tickets, 20 of them open; the file is made once and kept in the
// cache folder), and applying one pulled page of 500 rows. Prints the figures and the file size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/median.h"
#include "bench/recording_reporter.h"
#include "bench/unencrypted_benchmark_database.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/events/events.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;

const QString business = QStringLiteral("biz-bench");
const QString device = QStringLiteral("device-bench");
const PaymentMethod cash(QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash);
const PaymentMethod yape(QStringLiteral("yape"), QStringLiteral("Yape"), PaymentKind::yape);

constexpr int yearDays = 365;
constexpr int ticketsPerDay = 274;
constexpr int openTickets = 20;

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

QString idOf(const char* kind, qint64 number) {
    return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(number, 9, 10, QChar(u'0'));
}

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

/// A charged ticket of `lines` lines paid half in cash, half by Yape.
SaleClosed saleOf(qint64 number, int lines, const QString& sessionId, const QDateTime& at) {
    const Ticket ticket = ticketOf(number, lines, at, TicketStatus::paid);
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

std::vector<double> recordTimes[2];

/// Records one sale into each store in turn, timing each apart: the disk is shared with other work, so
/// both files meet the same conditions when their events alternate.
void recordSaleClosed(benchmark::State& state) {
    const QTemporaryDir folders[2];
    std::shared_ptr<TepaliLocalDatabase> databases[2];
    for (int variant = 0; variant < 2; ++variant) {
        databases[variant] = openFile(variant == 0, folders[variant].path(), DatabaseKeyStore::generate());
        mirrorMethods(*databases[variant]);
    }
    {
        const OperationsStore stores[2] = {{business, databases[0], device},
                                           {business, databases[1], device}};
        const CashSession session =
            CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w1"), dayStart(0));
        for (const OperationsStore& store : stores) {
            awaitTask(store.record(CashOpened(session)));
        }
        qint64 number = 0;
        for (auto _ : state) {
            ++number;
            const SaleClosed event = saleOf(number, 10, session.id(), dayStart(0).addSecs(number));
            double both = 0;
            for (int variant = 0; variant < 2; ++variant) {
                const auto start = std::chrono::steady_clock::now();
                awaitTask(stores[variant].record(event));
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                recordTimes[variant].push_back(took.count() * 1e3);
                both += took.count();
            }
            state.SetIterationTime(both);
        }
    }
    for (const auto& database : databases) {
        awaitTask(database->close());
    }
}
BENCHMARK(recordSaleClosed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

/// Writes the records of the events straight into "local_records", as a year of pushes and pulls leaves them.
void storeRecords(Transaction& transaction, const TepaliLocalDatabase& database, const OperationRows& rows,
                  const PosEvent& event) {
    for (const RecordWrite& write : rows.writesFor(event)) {
        database.localRecords().upsert(
            transaction, LocalRecordsCompanion::insert(write.entity, write.row.at("id").get<QString>(),
                                                       business, write.createdAt, dumpJson(write.payload()))
                             .withTicketId(write.ticketId)
                             .withCashSessionId(write.cashSessionId)
                             .withState(write.state));
    }
}

/// The folder of the cached year file: made once, reused by later runs.
QString yearFolder() {
    const QString base =
        qEnvironmentVariable("TEPALI_BENCH_CACHE", QDir::tempPath() + QStringLiteral("/tepali-bench"));
    return base + QStringLiteral("/operations-year");
}

/// The key of the cached year file; it holds invented sales only.
QString yearKey() {
    QFile keyFile(yearFolder() + QStringLiteral("/bench.key"));
    if (keyFile.open(QIODevice::ReadOnly)) {
        return QString::fromLatin1(keyFile.readAll());
    }
    return {};
}

void makeYearFile() {
    if (!yearKey().isEmpty()) {
        return;
    }
    QDir(yearFolder()).removeRecursively();
    QDir().mkpath(yearFolder());
    const QString key = DatabaseKeyStore::generate();
    auto database = openFile(true, yearFolder(), key);
    mirrorMethods(*database);
    const PaymentMethodRows methods(methodRows());
    const OperationRows rows(business, device,
                             [&methods](const PaymentMethod& method) { return methods.idOf(method); });
    qint64 number = 0;
    for (int day = 0; day < yearDays; ++day) {
        auto body = [&, day](Transaction& transaction) {
            const QString sessionId = idOf("session", day);
            const CashSession session =
                CashSession::open(sessionId, Money(10000), QStringLiteral("w1"), dayStart(day));
            const bool today = day == yearDays - 1;
            for (int sale = 0; sale < ticketsPerDay; ++sale) {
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
                const Ticket ticket =
                    ticketOf(++number, 3, dayStart(day).addSecs(open * 60), TicketStatus::open);
                storeRecords(
                    transaction, *database, rows,
                    TicketSaved(ticket, ticket.items(), true, ticket.openedAt().value(), std::nullopt));
            }
        };
        awaitTask(database->transaction(std::move(body)));
    }
    awaitTask(database->close());
    QFile keyFile(yearFolder() + QStringLiteral("/bench.key"));
    keyFile.open(QIODevice::WriteOnly);
    keyFile.write(key.toLatin1());
}

void loadAYear(benchmark::State& state) {
    makeYearFile();
    auto database = openFile(true, yearFolder(), yearKey());
    {
        const OperationsStore store(business, database, device);
        for (auto _ : state) {
            const OperationsSnapshot snapshot = awaitTask(store.load());
            if (snapshot.openTickets.size() != openTickets || snapshot.sales.size() != ticketsPerDay) {
                state.SkipWithError("the working set is not the one generated");
            }
        }
    }
    awaitTask(database->close());
}
BENCHMARK(loadAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One page of another device's rows: sales of a ticket, two lines, two payments and a receipt.
QList<PulledRow> pulledPage(const OperationRows& rows) {
    QList<PulledRow> page;
    for (qint64 number = 1; page.size() < 500; ++number) {
        const SaleClosed event =
            saleOf(900000 + number, 2, QStringLiteral("s-other"), dayStart(0).addSecs(number));
        for (const RecordWrite& write : rows.writesFor(event)) {
            if (write.entity != u"ticket_tables" && page.size() < 500) {
                page.append({write.entity, write.row});
            }
        }
    }
    return page;
}

void applyPulledPage(benchmark::State& state) {
    const QTemporaryDir folder;
    auto database = openFile(true, folder.path(), DatabaseKeyStore::generate());
    mirrorMethods(*database);
    {
        const OperationsStore store(business, database, device);
        const PaymentMethodRows methods(methodRows());
        const OperationRows rows(QStringLiteral("biz-bench"), QStringLiteral("device-other"),
                                 [&methods](const PaymentMethod& method) { return methods.idOf(method); });
        const QList<PulledRow> page = pulledPage(rows);
        const PullGuard guard = awaitTask(store.pullGuard());
        for (auto _ : state) {
            if (awaitTask(store.applyPulled(page, guard)).applied != page.size()) {
                state.SkipWithError("the page was not applied whole");
            }
        }
    }
    awaitTask(database->close());
}
BENCHMARK(applyPulledPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double encrypted = median(recordTimes[0]);
    const double plain = median(recordTimes[1]);
    std::printf("\nOperations store\n");
    std::printf("  %-52s %10s   %s\n", "work", "figure", "target");
    std::printf("  %-52s %7.2f ms\n", "record SaleClosed (10 lines, 2 payments), encrypted", encrypted);
    std::printf("  %-52s %7.2f ms\n", "record SaleClosed, unencrypted file", plain);
    std::printf("  %-52s %10.2f   1.3 or less\n", "ratio encrypted / unencrypted (medians)",
                plain > 0 ? encrypted / plain : 0.0);
    std::printf("  %-52s %7.1f ms   under 1000 ms\n", "load a year (~100,000 tickets, 20 open)",
                reporter.time("loadAYear/real_time"));
    std::printf("  %-52s %7.1f ms   under 100 ms\n", "applyPulled of one page of 500 rows",
                reporter.time("applyPulledPage/real_time"));
    std::printf("  %-52s %7.1f MB   (%s)\n", "year file size",
                QFileInfo(yearFolder() + QStringLiteral("/tepali.db")).size() / 1e6,
                qPrintable(yearFolder()));
    return 0;
}
