// Times what a linked device rebuilds from its configuration mirror: the catalogue of 2,000 products
// and 300 modifiers (in memory, and loaded from the encrypted database), and the check of a wrong PIN
// against ten workers' bcrypt hashes at cost 10, which must try every hash: on all cores, and with
// the pool held to two threads.

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "bench/catalogue_mirror.h"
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

void buildCatalogue(benchmark::State& state) {
    const MirrorTables mirror = catalogueMirror();
    for (auto _ : state) {
        const CatalogSnapshot catalog = CatalogMapper::build(mirror);
        checkCatalogue(state, catalog);
    }
}
BENCHMARK(buildCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void loadCatalogueFromEncryptedMirror(benchmark::State& state) {
    const QTemporaryDir folder;
    auto database =
        TepaliLocalDatabase::openEncrypted(DatabaseKeyStore::generate(), {folder.path(), folder.path()});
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
    const CatalogRepository repository(std::make_shared<MirrorStore>(database));
    for (auto _ : state) {
        const CatalogSnapshot catalog = awaitTask(repository.load());
        checkCatalogue(state, catalog);
    }
    awaitTask(database->close());
}
BENCHMARK(loadCatalogueFromEncryptedMirror)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        if (awaitTask(verifier.verify(QStringLiteral("0000"), staff, numbered("w", 3)))) {
            state.SkipWithError("a wrong PIN signed someone in");
        }
    }
}
BENCHMARK(wrongPinWithTenWorkers)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\nConfiguration mirror readers\n");
    std::printf("  %-58s %10.2f ms\n", "build the catalogue (2,000 products, 300 modifiers)",
                reporter.time("buildCatalogue/real_time"));
    std::printf("  %-58s %10.2f ms\n", "load it from the encrypted mirror (reads + build)",
                reporter.time("loadCatalogueFromEncryptedMirror/real_time"));
    std::printf("  %-58s %10.2f ms\n", "wrong PIN against 10 workers (bcrypt cost 10)",
                reporter.time("wrongPinWithTenWorkers/0/iterations:5/real_time"));
    std::printf("  %-58s %10.2f ms\n", "the same with the pool held to 2 threads",
                reporter.time("wrongPinWithTenWorkers/2/iterations:5/real_time"));
    return 0;
}
