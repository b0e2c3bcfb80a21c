// Times the operations store: recording a charged sale of 10 lines and 2 payments on the encrypted
// file beside an unencrypted one (medians of single events, the two files taking turns; mostly the
// disk, as SQLite keeps its default journal and sync settings), loading the working set from a year of
// a busy restaurant (about 100,000 tickets, 20 of them open; the file is made once and kept in the
// cache folder), and applying one pulled page of 500 rows. Prints the figures and the file size; the
// two files' recordings with their medians and worst.

#include <chrono>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/figures.h"
#include "bench/median.h"
#include "bench/operations_year.h"
#include "bench/recording_reporter.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/events/events.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using namespace tepali::bench;
using tepali::test::awaitTask;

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
    Figures("Operations store")
        .times("record SaleClosed (10 lines, 2 payments), encrypted", recordTimes[0])
        .times("record SaleClosed, unencrypted file", recordTimes[1])
        .value("ratio encrypted / unencrypted (medians)", plain > 0 ? encrypted / plain : 0.0, "",
               "1.3 or less")
        .value("load a year (~100,000 tickets, 20 open)", reporter.time("loadAYear/real_time"), "ms",
               "under 1000 ms")
        .value("applyPulled of one page of 500 rows", reporter.time("applyPulledPage/real_time"), "ms",
               "under 100 ms")
        .value("year file size", QFileInfo(yearFolder() + QStringLiteral("/tepali.db")).size() / 1e6, "MB",
               "(" + yearFolder().toStdString() + ")")
        .print();
    return 0;
}
