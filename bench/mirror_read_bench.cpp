// Times what a linked device rebuilds from its configuration mirror: the catalogue of 2,000 products
// (times the benchmarks' scale, one in ten sold out) and 300 modifiers (in memory, and loaded from the
// encrypted database, the first load on a freshly opened file apart, with the file's opening before it
// as a figure of its own), and the check of a wrong PIN against ten workers' bcrypt hashes at cost 10,
// which must try every hash: on all cores, and with the pool held to two threads.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "bench/catalogue_mirror.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "tepali_data/catalog/catalog_mapper.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/staff/pin_verifier.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/bcrypt_hash.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using namespace tepali::bench;

void checkCatalogue(benchmark::State& state, const CatalogSnapshot& catalog) {
    if (catalog.products().size() != productCount ||
        catalog.products()[0].modifiers().size() != modifiersPerProduct) {
        state.SkipWithError("the catalogue lost products or modifiers");
    }
}

using SteadyClock = std::chrono::steady_clock;

std::vector<double> buildTimes;
std::vector<double> loadTimes;
/// Opening the encrypted file before the first load, once a run of the load.
std::vector<double> openTimes;
/// The PIN checks on Qt's shared pool, then on the pool held to two threads.
std::vector<double> pinTimes[2];

/// Times one iteration's `read` of the catalogue by hand, keeping the time in `times` (ms).
template <typename Read> void timeRead(benchmark::State& state, std::vector<double>& times, Read read) {
    const auto start = SteadyClock::now();
    const CatalogSnapshot catalog = read();
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
    checkCatalogue(state, catalog);
}

void buildCatalogue(benchmark::State& state) {
    const MirrorTables mirror = catalogueMirror();
    for (auto _ : state) {
        timeRead(state, buildTimes, [&mirror] { return CatalogMapper::build(mirror); });
    }
}
BENCHMARK(buildCatalogue)->Unit(benchmark::kMillisecond)->UseManualTime();

void loadCatalogueFromEncryptedMirror(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString key = DatabaseKeyStore::generate();
    auto database = TepaliLocalDatabase::openEncrypted(key, {folder.path(), folder.path()});
    const MirrorTables mirror = catalogueMirror();
    auto fill = [&mirror](Transaction& transaction) {
        for (const QString& table : mirror.tables()) {
            int number = 0;
            for (const Json& row : mirror.rows(table)) {
                transaction.execute(
                    QStringLiteral("INSERT INTO mirror_rows (entity, id, business_id, sync_seq, payload) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {table, QString::number(++number), QStringLiteral("b1"), qint64(1), dumpJson(row)});
            }
        }
    };
    awaitTask(database->transaction(std::move(fill)));
    // Opened again, so that the first load meets an empty page cache, as after a start-up. The worker
    // opens the file at its first job (key derivation, migrations): an empty job pays that apart, so
    // that the first load times the reads alone.
    awaitTask(database->close());
    database = TepaliLocalDatabase::openEncrypted(key, {folder.path(), folder.path()});
    const auto opening = SteadyClock::now();
    awaitTask(database->transaction([](Transaction&) {}));
    const std::chrono::duration<double> opened = SteadyClock::now() - opening;
    openTimes.push_back(opened.count() * 1e3);
    const CatalogRepository repository(std::make_shared<MirrorStore>(database));
    for (auto _ : state) {
        timeRead(state, loadTimes, [&repository] { return awaitTask(repository.load()); });
    }
    awaitTask(database->close());
}
BENCHMARK(loadCatalogueFromEncryptedMirror)->Unit(benchmark::kMillisecond)->UseManualTime();

// Argument: the most threads the checks may use; 0 leaves Qt's shared pool as it is (one per core).
void wrongPinWithTenWorkers(benchmark::State& state) {
    QList<StaffCredential> staff;
    for (int w = 0; w < 10; ++w) {
        staff.append(StaffCredential(numbered("w", w), numbered("Trabajador", w), Role("Mozo", {}),
                                     BaseRole::waiter,
                                     tepali::test::bcryptHash(QStringLiteral("%1").arg(1000 + w), 10)));
    }
    QThreadPool held;
    const int threads = int(state.range(0));
    if (threads > 0) {
        held.setMaxThreadCount(threads);
    }
    const PinVerifier verifier(threads > 0 ? &held : QThreadPool::globalInstance());
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        const bool signedIn =
            awaitTask(verifier.verify(QStringLiteral("0000"), staff, numbered("w", 3))).has_value();
        const std::chrono::duration<double> took = SteadyClock::now() - start;
        state.SetIterationTime(took.count());
        pinTimes[threads > 0 ? 1 : 0].push_back(took.count() * 1e3);
        if (signedIn) {
            state.SkipWithError("a wrong PIN signed someone in");
        }
    }
}
BENCHMARK(wrongPinWithTenWorkers)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    Figures("Configuration mirror readers")
        .times("build the catalogue (" + std::to_string(productCount) + " products, 300 modifiers)",
               buildTimes)
        .times("load it from the encrypted mirror (reads + build)", loadTimes)
        .value("its first time, on an empty page cache", loadTimes.empty() ? 0.0 : loadTimes.front(), "ms")
        .value("opening the file before it (key, migrations)", openTimes.empty() ? 0.0 : openTimes.front(),
               "ms")
        .times("wrong PIN against 10 workers (bcrypt cost 10)", pinTimes[0])
        .times("the same with the pool held to 2 threads", pinTimes[1])
        .print();
    return 0;
}
