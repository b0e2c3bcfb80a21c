// Times the local database on an encrypted file beside the same work on an unencrypted file opened
// through the same library with the key step skipped, then prints the ratios: opening (key
// derivation included), queuing 1,000 operations in one transaction, and listing the 100 waiting
// operations when 100,000 accepted ones sit in the outbox. Each work shows its mean on either file and
// their ratio.

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/unencrypted_benchmark_database.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;

// Generated once per process, before main. Each encrypted opening uses this same key, which is
// what lets a benchmark reopen a file it created earlier.
const QString benchmarkKey = DatabaseKeyStore::generate();

// Both branches give the same type, so the timed bodies are identical and only the file differs.
std::shared_ptr<TepaliLocalDatabase> openDatabase(bool encrypted, const QTemporaryDir& folder) {
    const DatabaseLocation location{folder.path(), folder.path()};
    return encrypted ? TepaliLocalDatabase::openEncrypted(benchmarkKey, location)
                     : UnencryptedBenchmarkDatabase::open(location);
}

// The counter sits behind a shared pointer, so copies of the returned function go on with one
// sequence instead of repeating ids. Padding to 12 digits, as in "op-000000000001", makes text
// order agree with numeric order.
OutboxRepository::IdSource counterIds() {
    auto made = std::make_shared<qint64>(0);
    return [made] { return QStringLiteral("op-%1").arg(++*made, 12, 10, QChar(u'0')); };
}

Json operationRow(qint64 number) {
    return Json{
        {"id", QStringLiteral("row-%1").arg(number)},
        {"business_id", "b1"},
        {"ticket_id", "t1"},
        {"product_name", "Lomo saltado"},
        {"quantity", 2},
        {"unit_price", 3200},
    };
}

void openingTheDatabase(benchmark::State& state, bool encrypted) {
    const QTemporaryDir folder;
    // Creates the file before timing starts, so the loop measures reopening an existing database.
    awaitTask(openDatabase(encrypted, folder)->close());
    for (auto _ : state) {
        auto database = openDatabase(encrypted, folder);
        // A first statement is part of the measured work, so anything the library puts off until
        // first use is counted as opening.
        auto firstStatement = [](Transaction& transaction) {
            return transaction.select(QStringLiteral("SELECT 1"));
        };
        benchmark::DoNotOptimize(awaitTask(database->transaction(std::move(firstStatement))));
        // Closing is inside the timed loop on both files, and each iteration starts with the
        // previous connection closed.
        awaitTask(database->close());
    }
}
// Wall time is used because CPU time of this thread would miss work done on another one while it
// waits. It also adds "/real_time" to the benchmark's name, which addRatio relies on.
BENCHMARK_CAPTURE(openingTheDatabase, encrypted, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(openingTheDatabase, unencrypted, false)->Unit(benchmark::kMillisecond)->UseRealTime();

void enqueueThousandInOneTransaction(benchmark::State& state, bool encrypted) {
    const QTemporaryDir folder;
    auto database = openDatabase(encrypted, folder);
    const OutboxRepository outbox(database, counterIds());
    // Lives outside the loop so that row ids continue from one iteration to the next. The outbox
    // therefore keeps growing during the run.
    qint64 rowNumber = 0;
    for (auto _ : state) {
        auto body = [&](Transaction& transaction) {
            for (int index = 0; index < 1000; ++index) {
                outbox.enqueueWithin(transaction, QStringLiteral("ticket_items"), operationRow(++rowNumber));
            }
        };
        // The body captures locals by reference, so it must be awaited before they go out of
        // scope.
        awaitTask(database->transaction(std::move(body)));
    }
    awaitTask(database->close());
}
BENCHMARK_CAPTURE(enqueueThousandInOneTransaction, encrypted, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(enqueueThousandInOneTransaction, unencrypted, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void listPendingAmongAcceptedOperations(benchmark::State& state, bool encrypted) {
    const QTemporaryDir folder;
    auto database = openDatabase(encrypted, folder);
    const OutboxRepository outbox(database, counterIds());
    auto fill = [&](Transaction& transaction) {
        // Queues 100,100 operations in one transaction; the update then marks the first 100,000 as
        // synced, leaving 100 waiting. This counts on a new table numbering its rowids from 1 in
        // insertion order.
        for (qint64 number = 1; number <= 100'100; ++number) {
            outbox.enqueueWithin(transaction, QStringLiteral("ticket_items"), operationRow(number));
        }
        transaction.execute(
            QStringLiteral("UPDATE outbox_ops SET synced_at = 1700000000 WHERE rowid <= 100000"));
    };
    awaitTask(database->transaction(std::move(fill)));
    for (auto _ : state) {
        const QList<OutboxOp> waiting = awaitTask(outbox.pending(0));
        // Guards the measurement: if the fill or the page size changes, the benchmark reports an
        // error instead of timing a different listing.
        if (waiting.size() != OutboxRepository::pageSize) {
            state.SkipWithError("the listing did not give 100 operations");
        }
    }
    awaitTask(database->close());
}
BENCHMARK_CAPTURE(listPendingAmongAcceptedOperations, encrypted, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(listPendingAmongAcceptedOperations, unencrypted, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

/// The work's mean time on each file and their ratio, the target being the ratio's.
void addRatio(bench::Figures& figures, const RecordingReporter& reporter, const std::string& work,
              const std::string& name, const std::string& unit, const std::string& target) {
    // The lookup name joins the function, the capture name and the real-time suffix, so renaming a
    // benchmark or dropping UseRealTime() means changing it here too.
    const double encrypted = reporter.time(name + "/encrypted/real_time");
    const double plain = reporter.time(name + "/unencrypted/real_time");
    // Encrypted is divided by plain: 6.5 ms against 5 ms gives 1.3. A plain time of 0 gives a
    // ratio of 0 instead of a division by zero.
    figures.value(work + ", encrypted", encrypted, unit)
        .value(work + ", plain", plain, unit)
        .value(work + ", ratio", plain > 0 ? encrypted / plain : 0.0, "", target);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    // The benchmarks must run before the figures are built, since addRatio reads its times from
    // the reporter they fill.
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    bench::Figures figures("Local database: encrypted beside unencrypted, same library");
    // The unit repeats the one set where the benchmark is registered, so the two have to change
    // together.
    addRatio(figures, reporter, "open (key derivation included)", "openingTheDatabase", "ms", "none");
    addRatio(figures, reporter, "queue 1,000 operations in one transaction",
             "enqueueThousandInOneTransaction", "ms", "1.3 or less");
    addRatio(figures, reporter, "list 100 waiting among 100,000 accepted",
             "listPendingAmongAcceptedOperations", "us", "1.3 or less");
    figures.print();
    return 0;
}
