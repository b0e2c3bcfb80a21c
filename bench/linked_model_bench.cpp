// Times the linked device's model over a copy of the operations benchmark's cached year file with a
// mirror of 2,000 products, one in ten sold out (times the benchmarks' scale): its start from opening
// the file, the queued reload that follows an operations sync (each with the longest pause of the event
// loop during it), one change round of the screens over 200 open tickets (times the scale), the same
// round handled by the home's sale screen shown at 1280 x 800 to its repaint, and persisting a sale beside
// the operations store's own record (medians of single events, the two files taking turns). The push never
// answers, so the upload that each persist starts stays in flight and persisting is timed alone. Last, a
// ticket saved to a table while the test kitchen display is connected on loopback: the time from the save's
// call to the display holding its order.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorosignal.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "bench/figures.h"
#include "bench/median.h"
#include "bench/operations_year.h"
#include "bench/pause_watch.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "bench/scale.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/printing/testing/recording_printer_reporter.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/sync/sync_engine.h"
#include "tepali_data/sync/sync_transport.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/silent_kitchen_scanner.h"
#include "tepali_data/testing/test_kitchen_display.h"

namespace {

using namespace tepali;
using namespace tepali::bench;
using tepali::test::awaitTask;

const int productCount = scaled(2000);
constexpr int tableCount = 60;
const int roundTickets = scaled(200);

/// A push that never answers.
class StalledTransport : public SyncTransport {
public:
    QCoro::Task<PushResult> push(QString /*deviceId*/, QList<OutboxOp> /*ops*/) override {
        co_await qCoro(&m_never, &QObject::objectNameChanged);
        co_return PushResult{};
    }

private:
    QObject m_never;
};

/// The model over its linked back end, both in reach of the benchmark.
using BenchModel = test::BackedModel<LinkedBackend>;

void mirrorRow(Transaction& transaction, TepaliLocalDatabase& database, const QString& table,
               const Json& row) {
    database.mirrorRows().upsert(transaction, MirrorRowsCompanion::insert(table, row.at("id").get<QString>(),
                                                                          business, 1, dumpJson(row)));
}

/// The configuration of a restaurant with a large menu: 2,000 products in 20 categories (times the
/// scale), one in ten sold out, half of those by their stock; 60 tables.
void mirrorMenu(TepaliLocalDatabase& database) {
    mirrorMethods(database);
    auto body = [&database](Transaction& transaction) {
        mirrorRow(transaction, database, QStringLiteral("businesses"),
                  Json{{"id", business}, {"name", "Don Lucho"}});
        for (int c = 0; c < 20; ++c) {
            mirrorRow(transaction, database, QStringLiteral("categories"),
                      Json{{"id", QStringLiteral("c%1").arg(c)},
                           {"name", QStringLiteral("Categoría %1").arg(c)},
                           {"color", "#aa3300"},
                           {"sort_order", c},
                           {"active", true}});
        }
        for (int p = 0; p < productCount; ++p) {
            mirrorRow(transaction, database, QStringLiteral("products"),
                      Json{{"id", QStringLiteral("p%1").arg(p)},
                           {"name", QStringLiteral("Plato %1").arg(p)},
                           {"category_id", QStringLiteral("c%1").arg(p % 20)},
                           {"price_cents", 1500 + p},
                           {"available", p % 20 != 10},
                           {"open_price", false},
                           {"track_stock", p % 10 == 5},
                           {"stock_qty", p % 20 == 5 ? 0 : 12},
                           {"sort_order", p},
                           {"active", true}});
        }
        mirrorRow(transaction, database, QStringLiteral("dining_areas"),
                  Json{{"id", "salon"}, {"name", "Salón"}, {"sort_order", 1}});
        for (int t = 0; t < tableCount; ++t) {
            mirrorRow(transaction, database, QStringLiteral("dining_tables"),
                      Json{{"id", QStringLiteral("m%1").arg(t)},
                           {"label", QStringLiteral("Mesa %1").arg(t)},
                           {"area_id", "salon"},
                           {"sort_order", t}});
        }
    };
    awaitTask(database.transaction(std::move(body)));
}

std::unique_ptr<BenchModel> modelOver(const std::shared_ptr<TepaliLocalDatabase>& database) {
    auto outbox = std::make_shared<OutboxRepository>(database, [] { return newUuidV7(); });
    PosPrintingParts printing;
    printing.reporter = std::make_shared<test::RecordingPrinterReporter>();
    LinkedBackendParts parts{
        .database = database,
        .identity = DeviceIdentity(business, QStringLiteral("Don Lucho"), device, QStringLiteral("pos"),
                                   QStringLiteral("Caja"), QStringLiteral("B01"), QStringLiteral("A")),
        .configPuller = nullptr,
        .syncEngine = std::make_shared<SyncEngine>(outbox, std::make_shared<StalledTransport>(), device),
        .opsPullSource = nullptr,
        .ticketLocks = nullptr,
        .availability = nullptr,
        .stock = nullptr,
        .invoicing = nullptr,
        .cashHistory = nullptr,
        .unlinker = nullptr,
        .paymentAlerts = nullptr,
        .inbox = nullptr,
        .qrOrders = nullptr,
        .deliveryOrders = nullptr,
        .hasSession = [] { return true; },
        .photoUrl = nullptr,
        .printing = std::move(printing),
        .printerPlatform = {},
        // No configuration to pull: its tick never comes within a run, however long the screens take.
        .timings = {.configTick = std::chrono::hours(24)},
        .kitchenScanner = silentKitchenScanner(),
        .kitchenTimings = {},
        .clock = Clock::system(),
    };
    return std::make_unique<BenchModel>(Clock::system(), std::move(parts));
}

/// A copy of the cached year file with the menu mirrored, for this run only.
struct YearCopy {
    YearCopy() {
        makeYearFile();
        const QDir source(yearFolder());
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile::copy(source.filePath(name), folder.filePath(name));
        }
        database = open();
        mirrorMenu(*database);
    }
    ~YearCopy() { awaitTask(database->close()); }

    /// Another connection to the copy, as a device starting on it opens one.
    std::shared_ptr<TepaliLocalDatabase> open() const { return openFile(true, folder.path(), yearKey()); }

    QTemporaryDir folder;
    std::shared_ptr<TepaliLocalDatabase> database;
};

/// Made before the first timing and closed before the program's event loop goes.
std::unique_ptr<YearCopy> yearCopy;

YearCopy& year() {
    if (!yearCopy) {
        yearCopy = std::make_unique<YearCopy>();
    }
    return *yearCopy;
}

using SteadyClock = std::chrono::steady_clock;

std::vector<double> startTimes;
std::vector<double> startPauses;
std::vector<double> reloadTimes;
std::vector<double> reloadPauses;
std::vector<double> roundTimes;

/// Times one iteration of `work` by hand: the benchmark reports it and `times` keeps it in ms.
template <typename Work> void timeIteration(benchmark::State& state, std::vector<double>& times, Work work) {
    const auto start = SteadyClock::now();
    work();
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
}

/// `timeIteration`, keeping also the longest pause of the event loop during `work` in `pauses`.
template <typename Work>
void timeIterationWithPauses(benchmark::State& state, std::vector<double>& times, std::vector<double>& pauses,
                             Work work) {
    PauseWatch watch;
    watch.begin();
    timeIteration(state, times, work);
    pauses.push_back(watch.end());
}

void startOnAYear(benchmark::State& state) {
    const YearCopy& copy = year();
    for (auto _ : state) {
        std::shared_ptr<TepaliLocalDatabase> database;
        std::unique_ptr<BenchModel> pos;
        timeIterationWithPauses(state, startTimes, startPauses, [&] {
            database = copy.open();
            pos = modelOver(database);
            awaitTask(pos->backend.start());
        });
        if (pos->model.products().size() != productCount ||
            pos->model.tickets().openTickets().size() != openTickets) {
            state.SkipWithError("the model did not start on the year file");
        }
        pos->model.dispose();
        pos.reset();
        awaitTask(database->close());
    }
}
BENCHMARK(startOnAYear)->Unit(benchmark::kMillisecond)->UseManualTime();

QCoro::Task<> reloadWorkingSet(PosData& model, const OperationsStore& store) {
    auto load = store.load();
    OperationsSnapshot snapshot = co_await std::move(load);
    model.applyRemoteOperations(std::move(snapshot.session), snapshot.kitchenOrders,
                                std::move(snapshot.lastReceipt), std::move(snapshot.openTickets),
                                std::move(snapshot.sales));
}

void queuedReloadAfterSync(benchmark::State& state) {
    auto pos = modelOver(year().database);
    awaitTask(pos->backend.start());
    const OperationsStore store(business, year().database, device);
    for (auto _ : state) {
        timeIterationWithPauses(state, reloadTimes, reloadPauses, [&pos, &store] {
            awaitTask(pos->model._serialized([&pos, &store] { return reloadWorkingSet(pos->model, store); }));
        });
    }
    pos->model.dispose();
}
BENCHMARK(queuedReloadAfterSync)->Unit(benchmark::kMillisecond)->UseManualTime();

/// The model started on the year file with the round's open tickets and their kitchen orders.
std::unique_ptr<BenchModel> modelWithRoundTickets() {
    auto pos = modelOver(year().database);
    awaitTask(pos->backend.start());
    const QDateTime now = dayStart(yearDays - 1);
    QList<Ticket> tickets;
    QList<KitchenOrder> orders;
    for (int number = 0; number < roundTickets; ++number) {
        const Ticket ticket = ticketOf(800000 + number, 4, now.addSecs(number), TicketStatus::open);
        tickets.append(ticket);
        orders.append(testKitchenOrder(idOf("order", number), now.addSecs(number), ticket.id()));
    }
    pos->model.restoreOperations(pos->model.cash().cashSession(), std::nullopt, tickets, {}, orders);
    return pos;
}

void changeRound(benchmark::State& state) {
    auto pos = modelWithRoundTickets();
    const QList<PosTable> tables = pos->model.tables();
    for (auto _ : state) {
        timeIteration(state, roundTimes, [&pos, &tables] {
            qsizetype seen = pos->model.products().size();
            for (const PosTable& table : tables) {
                seen += pos->model.tickets().openTicketsAt(table.id).size();
            }
            for (const Ticket& ticket : pos->model.tickets().openTickets()) {
                seen += pos->model.kitchen().kitchenStatusOf(ticket.id()).has_value() ? 1 : 0;
            }
            benchmark::DoNotOptimize(seen);
        });
    }
    pos->model.dispose();
}
BENCHMARK(changeRound)->Unit(benchmark::kMillisecond)->UseManualTime();

std::vector<double> screenRoundTimes;
std::vector<double> screenWholeTimes;

/// The change round to the end of its handling by the screens that listen, shown at 1280 x 800: the
/// home's sale screen with its tables, kitchen status and header; the work the change queued and the
/// repaint included.
void changeRoundOnScreens(benchmark::State& state) {
    auto pos = modelWithRoundTickets();
    {
        const PosWorker owner(QStringLiteral("w1"), QStringLiteral("Delia"), QStringLiteral("Dueña"),
                              defaultPermissions(BaseRole::owner), BaseRole::owner);
        PosHome home(pos->model, owner, [] {});
        home.resize(1280, 800);
        home.show();
        settle();
        for (auto _ : state) {
            timeToOwnRepaint(state, screenRoundTimes, false, [&pos] { pos->model.notifyChanged(); });
            screenWholeTimes.push_back(wholeRepaintTime(home));
        }
    }
    pos->model.dispose();
}
BENCHMARK(changeRoundOnScreens)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

std::vector<double> persistTimes;
std::vector<double> recordTimes;

/// Persists one sale through the model and records one into a bare store in turn, timing each apart.
void persistBesideRecord(benchmark::State& state) {
    const QTemporaryDir folders[2];
    const auto modelFile = openFile(true, folders[0].path(), DatabaseKeyStore::generate());
    const auto storeFile = openFile(true, folders[1].path(), DatabaseKeyStore::generate());
    mirrorMenu(*modelFile);
    mirrorMethods(*storeFile);
    {
        auto pos = modelOver(modelFile);
        awaitTask(pos->backend.start());
        const OperationsStore store(business, storeFile, device);
        const CashSession session =
            CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w1"), dayStart(0));
        awaitTask(pos->backend.storing().persist(CashOpened(session)));
        awaitTask(store.record(CashOpened(session)));
        qint64 number = 0;
        for (auto _ : state) {
            ++number;
            const SaleClosed event = saleOf(number, 10, session.id(), dayStart(0).addSecs(number));
            auto start = std::chrono::steady_clock::now();
            awaitTask(pos->backend.storing().persist(event));
            const std::chrono::duration<double> persisted = std::chrono::steady_clock::now() - start;
            start = std::chrono::steady_clock::now();
            awaitTask(store.record(event));
            const std::chrono::duration<double> recorded = std::chrono::steady_clock::now() - start;
            persistTimes.push_back(persisted.count() * 1e3);
            recordTimes.push_back(recorded.count() * 1e3);
            state.SetIterationTime(persisted.count() + recorded.count());
        }
        pos->model.dispose();
    }
    awaitTask(modelFile->close());
    awaitTask(storeFile->close());
}
BENCHMARK(persistBesideRecord)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

std::vector<double> displayTimes;

/// Announces the display on loopback and gives the business its LAN key.
void mirrorDisplay(TepaliLocalDatabase& database, const KitchenEndpoint& endpoint) {
    auto body = [&database, &endpoint](Transaction& transaction) {
        mirrorRow(transaction, database, QStringLiteral("businesses"),
                  Json{{"id", business}, {"name", "Don Lucho"}, {"lan_key", testLanKey()}});
        mirrorRow(transaction, database, QStringLiteral("devices"),
                  Json{
                      {"id", "cocina"},
                      {"name", "Cocina"},
                      {"app", "cocina"},
                      {"active", true},
                      {"lan_hosts", Json::array({endpoint.host()})},
                      {"lan_port", endpoint.port()},
                  });
    };
    awaitTask(database.transaction(std::move(body)));
}

/// Runs the event loop until `done` holds.
template <typename Condition> void spinUntil(Condition done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void savedOrderToDisplay(benchmark::State& state) {
    const QTemporaryDir folder;
    const auto file = openFile(true, folder.path(), DatabaseKeyStore::generate());
    TestKitchenDisplay display(business, testLanKey());
    const KitchenEndpoint endpoint = display.listen();
    mirrorMenu(*file);
    mirrorDisplay(*file, endpoint);
    {
        auto pos = modelOver(file);
        awaitTask(pos->backend.start());
        spinUntil([&display] { return display.hasGreetedConnection(); });
        const PosWorker waiter(QStringLiteral("w1"), QStringLiteral("Ana"), QStringLiteral("Mozo"),
                               PermissionSet{Permission::ordersCreate}, BaseRole::waiter);
        const Product dish = pos->model.products().constFirst();
        qint64 number = 0;
        for (auto _ : state) {
            ++number;
            const QString id = idOf("ticket", number);
            const Ticket ticket(Ticket::Fields{
                .id = id,
                .mode = ServiceMode::dineIn,
                .items = {TicketItem::fromProduct(dish, id + QStringLiteral("-1"), waiter.id(), std::nullopt,
                                                  1)},
                .tableIds = {QStringLiteral("m%1").arg(number - 1)},
            });
            const qsizetype before = display.receivedOrders().size();
            const auto saving = std::chrono::steady_clock::now();
            awaitTask(pos->model.tickets().saveToTable(ticket, waiter));
            spinUntil([&display, before] { return display.receivedOrders().size() > before; });
            const std::chrono::duration<double> delivered = std::chrono::steady_clock::now() - saving;
            displayTimes.push_back(delivered.count() * 1e3);
            state.SetIterationTime(delivered.count());
        }
        pos->model.dispose();
    }
    awaitTask(file->close());
}
// One ticket a table: a second open ticket on a table is refused.
BENCHMARK(savedOrderToDisplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(tableCount);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    yearCopy.reset();
    const double persisted = median(persistTimes);
    const double recorded = median(recordTimes);
    const std::string products = std::to_string(productCount) + " products";
    Figures("Linked device's model")
        .times("start on a year's file from its opening, " + products, startTimes, "under 500 ms")
        .times("longest event-loop pause of the start", startPauses, "under 16 ms")
        .times("queued reload after a sync (load + applyRemote)", reloadTimes, "under 100 ms")
        .times("longest event-loop pause of the reload", reloadPauses, "under 16 ms")
        .times("change round, " + std::to_string(roundTickets) + " open tickets", roundTimes, "under 16 ms")
        .times("change round with the sale screen shown, to the repaint", screenRoundTimes, "under 16 ms")
        .times("the whole home repainted after it, for comparison", screenWholeTimes)
        .times("persist a sale (10 lines, 2 payments)", persistTimes)
        .times("OperationsStore::record of the same sale", recordTimes)
        .value("ratio persist / record (medians)", recorded > 0 ? persisted / recorded : 0.0, "",
               "1.3 or less")
        .times("saved ticket's order on the kitchen display, from the save", displayTimes, "under 50 ms")
        .print();
    return 0;
}
