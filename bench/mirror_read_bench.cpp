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

constexpr int productCount = 2000;
constexpr int modifierCount = 300;
constexpr int optionsPerModifier = 4;
constexpr int modifiersPerProduct = 3;
constexpr int categoryCount = 40;

QString numbered(const char* prefix, int number) {
    return QStringLiteral("%1-%2").arg(QString::fromUtf8(prefix)).arg(number, 5, 10, QChar(u'0'));
}

MirrorTables catalogueMirror() {
    QList<Json> categories, products, modifiers, options, links, methods, areas, tables, discounts;
    for (int c = 0; c < categoryCount; ++c) {
        categories.append(Json{{"id", numbered("c", c)},
                               {"name", numbered("Categoría", c)},
                               {"color", "#aa3300"},
                               {"sort_order", c % 7},
                               {"active", true}});
    }
    for (int m = 0; m < modifierCount; ++m) {
        modifiers.append(Json{{"id", numbered("m", m)},
                              {"name", numbered("Modificador", m)},
                              {"is_required", m % 2 == 0},
                              {"selection", m % 3 == 0 ? "multiple" : "single"},
                              {"min_selected", 0},
                              {"max_selected", 2}});
        for (int o = 0; o < optionsPerModifier; ++o) {
            options.append(Json{
                {"id", numbered("o", m * optionsPerModifier + o)},
                {"name", numbered("Opción", o)},
                {"modifier_id", numbered("m", m)},
                {"extra_price_cents", 150 * o},
                {"sort_order", o},
                {"active", true},
            });
        }
    }
    for (int p = 0; p < productCount; ++p) {
        products.append(Json{{"id", numbered("p", p)},
                             {"name", numbered("Plato", (p * 7919) % productCount)},
                             {"category_id", numbered("c", p % categoryCount)},
                             {"price_cents", 1500 + p},
                             {"available", true},
                             {"open_price", false},
                             {"track_stock", p % 5 == 0},
                             {"stock_qty", 20},
                             {"image_path", nullptr},
                             {"tags", Json::array({"promo"})},
                             {"sort_order", p % 11},
                             {"active", true},
                             {"deleted_at", nullptr}});
        for (int k = 0; k < modifiersPerProduct; ++k) {
            links.append(Json{
                {"product_id", numbered("p", p)},
                {"modifier_id", numbered("m", (p + k * 97) % modifierCount)},
                {"sort_order", k},
            });
        }
    }
    for (int a = 0; a < 4; ++a) {
        areas.append(Json{{"id", numbered("a", a)}, {"name", numbered("Salón", a)}, {"sort_order", a}});
        for (int t = 0; t < 15; ++t) {
            tables.append(Json{{"id", numbered("t", a * 15 + t)},
                               {"label", numbered("Mesa", t)},
                               {"area_id", numbered("a", a)},
                               {"sort_order", t}});
        }
    }
    for (const char* code : {"efectivo", "yape", "plin", "tarjeta", "transferencia"}) {
        methods.append(Json{{"id", code}, {"code", code}, {"name", code}, {"kind", "other"}});
    }
    for (int d = 0; d < 10; ++d) {
        discounts.append(Json{{"id", numbered("d", d)},
                              {"name", numbered("Descuento", d)},
                              {"kind", "percent"},
                              {"value", 5 + d}});
    }
    MirrorTables mirror;
    mirror.append("businesses", {{{"id", "b1"}, {"name", "Don Lucho"}}});
    mirror.append("categories", categories);
    mirror.append("products", products);
    mirror.append("modifiers", modifiers);
    mirror.append("modifier_options", options);
    mirror.append("product_modifiers", links);
    mirror.append("payment_methods", methods);
    mirror.append("dining_areas", areas);
    mirror.append("dining_tables", tables);
    mirror.append("discounts", discounts);
    return mirror;
}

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
