/*
 * Runs the spooler against a queue in a temporary database, test printers on local TCP ports and a
 * recorded Bluetooth channel, then checks the bytes that arrived, the stored rows and the signals.
 * Jobs enter through the store or `enqueue`, a `kick` carries them to the printers, and the
 * outcome is read back from the store. The clock is fixed and moves only when a test advances it,
 * so job ages and back-offs are exact. The fixture's spooler reads the `printers` member through a
 * lambda, so a test changes the device's printers by assigning that list.
 */
#include "tepali_data/printing/kitchen_print_spooler.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/printing/papers/kitchen_printout.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/printing/serial_printer_transport.h"
#include "tepali_data/printing/testing/kitchen_jobs.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/printing/testing/recording_method_channel.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"
#include "tepali_data/testing/test_network_printer.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::kitchenJob;
using test::networkPrinter;
using test::TestNetworkPrinter;

const QString business = QStringLiteral("negocio-1");

// Goes through `copyWith`, so the printer passed in keeps its own values and only the returned
// copy has the flag set.
PrinterConfig orderPrinter(PrinterConfig printer) {
    return printer.copyWith(std::nullopt, std::nullopt, true);
}

// The members are declared in dependency order: the store needs the database and the clock, and
// the spooler needs the store, the transport and the clock. Destruction runs the other way, so the
// spooler goes before the `printers` list its lambda reads, and the database handle before its
// folder.
class KitchenPrintSpoolerTest : public ::testing::Test {
protected:
    // The 300 ms network limit keeps tests with an unresponsive printer short; it applies to
    // connecting, flushing and closing separately, so one send waits at most about 900 ms.
    KitchenPrintSpoolerTest()
        : database(folder.open())
        , clock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0))))
        , bridge(std::make_shared<test::RecordingMethodChannel>())
        , store(std::make_shared<PrintQueueStore>(database, business, clock))
        , transport(std::make_shared<SerialPrinterTransport>(PrinterRouter(
              NetworkPrinterTransport(300ms), BluetoothPrinterTransport(BluetoothPrinterChannel(bridge)),
              WindowsPrinterTransport())))
        , spooler(
              std::make_unique<KitchenPrintSpooler>([this] { return printers; }, store, transport, clock)) {}

    // Disposing first waits for the drains that still use the store; closing the database before
    // that would pull it from under them. Both calls need a live spooler, so a test that resets it
    // must put another in its place.
    ~KitchenPrintSpoolerTest() override {
        awaitTask(spooler->dispose());
        awaitTask(database->close());
    }

    // The age is counted back from the fixed 13:00: `minutesAgo` 31 gives a job created at 12:29.
    // The creation time decides both the printing order and when a job gives up.
    PrintJob job(const QString& id, const std::optional<QString>& printerId, int minutesAgo = 0,
                 const QString& number = QStringLiteral("12")) const {
        return kitchenJob(id, printerId, clock->now().addSecs(-60 * minutesAgo), number);
    }

    // Builds the expected paper from the same order and printer, so comparing it with what a
    // printer received checks the whole byte stream and, in a list, the order too.
    QByteArray printed(const PrintJob& job, const PrinterConfig& printer) const {
        return KitchenPrintout::order(job.order(), printer).build();
    }

    // Asks the store and not the spooler's count, so it shows the rows as they are now, even when
    // no recount has run.
    QStringList pendingIds() const {
        QStringList ids;
        for (const auto& job : awaitTask(store->pending())) {
            ids.append(job.id());
        }
        return ids;
    }

    TemporaryDatabase folder;
    std::shared_ptr<TepaliLocalDatabase> database;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<test::RecordingMethodChannel> bridge;
    std::shared_ptr<PrintQueueStore> store;
    std::shared_ptr<SerialPrinterTransport> transport;
    QList<PrinterConfig> printers;
    std::unique_ptr<KitchenPrintSpooler> spooler;
};

// The printer stalls so that the spooler can be destroyed in the middle of a send. Waiting until
// one connection is open guarantees that the send has begun before the reset.
TEST_F(KitchenPrintSpoolerTest, DestroyedWhilePrintingLeavesNothingRunning) {
    TestNetworkPrinter cocina(TestNetworkPrinter::Behaviour::stall);
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A")))};
    awaitTask(store->add(job(QStringLiteral("01-a"), QStringLiteral("A"))));
    spooler->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cocina.mostAtOnce() == 1; }, 5000));
    spooler.reset();
    // The send in flight ends after its owner is gone and still records its outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pendingIds().isEmpty(); }, 5000));

    // The fixture's destructor disposes whatever spooler is there, so the test must not end with
    // an empty pointer.
    spooler = std::make_unique<KitchenPrintSpooler>([this] { return printers; }, store, transport, clock);
}

// One kick must serve both printers and keep each one's own order; the two lists are checked
// separately because nothing fixes the order between printers.
TEST_F(KitchenPrintSpoolerTest, EachPrinterPrintsItsJobsInOrderAtTheSameTime) {
    TestNetworkPrinter cocina;
    TestNetworkPrinter barra;
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A"))),
                orderPrinter(networkPrinter(QStringLiteral("Barra"), barra.port(), QStringLiteral("B")))};
    // Two jobs share a second: their time-ordered ids keep them in order.
    const QList<PrintJob> forA{job(QStringLiteral("01-a"), QStringLiteral("A"), 3),
                               job(QStringLiteral("02-a"), QStringLiteral("A"), 2),
                               job(QStringLiteral("03-a"), QStringLiteral("A"), 2)};
    const QList<PrintJob> forB{job(QStringLiteral("04-b"), QStringLiteral("B"), 2),
                               job(QStringLiteral("05-b"), QStringLiteral("B"), 1)};
    // The jobs are stored as 03-a, 05-b, 01-a, 04-b, 02-a, so printing in insertion order would
    // fail the checks below.
    for (const auto& queued : {forA[2], forB[1], forA[0], forB[0], forA[1]}) {
        awaitTask(store->add(queued));
    }
    QSignalSpy failures(spooler.get(), &KitchenPrintSpooler::failure);
    awaitTask(spooler->kick());

    ASSERT_EQ(cocina.jobs().size(), 3);
    ASSERT_EQ(barra.jobs().size(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cocina.jobs()[i], printed(forA[i], printers[0])) << i;
    }
    EXPECT_EQ(barra.jobs(),
              (QList<QByteArray>{printed(forB[0], printers[1]), printed(forB[1], printers[1])}));
    // At most one connection was open at a time, so the printer's three jobs went out one after
    // another.
    EXPECT_EQ(cocina.mostAtOnce(), 1);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(pendingIds().isEmpty());

    // Printed jobs are never printed again.
    awaitTask(spooler->kick());
    EXPECT_EQ(cocina.jobs().size(), 3);
}

// Covers an outage across a restart: the jobs fail on a port that refuses connections, stay
// stored, and print once each when a new spooler finds the printer answering.
TEST_F(KitchenPrintSpoolerTest, APrinterThatComesBackPrintsTheWaitingJobsOnceInOrder) {
    const quint16 off = TestNetworkPrinter::refusingPort();
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), off, QStringLiteral("A")))};
    const QList<PrintJob> jobs{job(QStringLiteral("01"), QStringLiteral("A"), 3, QStringLiteral("7")),
                               job(QStringLiteral("02"), QStringLiteral("A"), 2),
                               job(QStringLiteral("03"), QStringLiteral("A"), 1)};
    for (const auto& queued : jobs) {
        awaitTask(store->add(queued));
    }
    QSignalSpy failures(spooler.get(), &KitchenPrintSpooler::failure);
    QSignalSpy changes(spooler.get(), &KitchenPrintSpooler::changed);
    awaitTask(spooler->kick());
    awaitTask(spooler->kick());

    const auto waiting = awaitTask(store->pending());
    ASSERT_EQ(waiting.size(), 3);
    // Each kick tries the oldest job and stops there, so two kicks give job 01 two attempts and
    // the others none. A network printer has no back-off, which is why the second kick tries again
    // at once.
    EXPECT_EQ(waiting[0].attempts(), 2);
    EXPECT_EQ(waiting[1].attempts(), 0);
    EXPECT_EQ(spooler->pendingCount(), 3);
    // The first recount goes from 0 to 3 and signals; the second finds 3 again and stays silent.
    EXPECT_EQ(changes.size(), 1);
    // Only the first of the two failures is reported, as job 01 is 3 minutes old and far from
    // giving up.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(
        failures[0][0].toString(),
        QStringLiteral(
            "No se pudo imprimir la comanda 7 en «Cocina»: «Cocina» no responde en 127.0.0.1:%1: revisa "
            "que esté encendida y en el wifi. Se reintentará sola.")
            .arg(off));

    // The database survives a restart with the jobs still queued.
    awaitTask(spooler->dispose());
    // The spooler has to be disposed before its database closes. The old store holds the closed
    // database, so the store and the spooler are both built again on the reopened one.
    awaitTask(database->close());
    database = folder.open();
    store = std::make_shared<PrintQueueStore>(database, business, clock);
    spooler = std::make_unique<KitchenPrintSpooler>([this] { return printers; }, store, transport, clock);
    // The first spy was attached to the spooler just replaced and would not see signals of the new
    // one.
    QSignalSpy laterFailures(spooler.get(), &KitchenPrintSpooler::failure);

    TestNetworkPrinter cocina;
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A")))};
    awaitTask(spooler->kick());
    EXPECT_EQ(cocina.jobs(), (QList<QByteArray>{printed(jobs[0], printers[0]), printed(jobs[1], printers[0]),
                                                printed(jobs[2], printers[0])}));
    EXPECT_TRUE(pendingIds().isEmpty());
    EXPECT_TRUE(laterFailures.isEmpty());
    EXPECT_EQ(spooler->pendingCount(), 0);
}

// Both jobs are past the 1800 s limit, at 1860 s and 14400 s, so their first failure is also their
// last and each sends a single message.
TEST_F(KitchenPrintSpoolerTest, AnOldJobGivesUpAndIsRetriedFromSettings) {
    printers = {orderPrinter(
        networkPrinter(QStringLiteral("Cocina"), TestNetworkPrinter::refusingPort(), QStringLiteral("A")))};
    awaitTask(store->add(job(QStringLiteral("old"), QStringLiteral("A"), 31)));
    awaitTask(store->add(job(QStringLiteral("ancient"), QStringLiteral("A"), 240)));
    QSignalSpy failures(spooler.get(), &KitchenPrintSpooler::failure);

    awaitTask(spooler->kick());
    // A drain stops at its first failure, so the second kick is needed to reach the second job.
    awaitTask(spooler->kick());
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0][0].toString().endsWith(QStringLiteral(". Reinténtalo desde Configuración.")));
    EXPECT_EQ(spooler->failedCount(), 2);
    EXPECT_TRUE(pendingIds().isEmpty());

    // Retrying deletes the job older than three hours and makes the other final again at once.
    awaitTask(spooler->retryFailed());
    // Of the two failed jobs, the one 240 minutes old is over the 180-minute limit and is deleted.
    // The one 31 minutes old becomes pending, fails once more and gives up again, which adds the
    // third message; its attempts go from 1 to 2 because a retry keeps the count.
    EXPECT_EQ(failures.size(), 3);
    const auto failed = awaitTask(store->failed());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].id(), QStringLiteral("old"));
    EXPECT_EQ(failed[0].attempts(), 2);
}

// With no printers at all, a job fails for good at its first scan, although it is only 1 minute
// old: waiting would not help until someone configures a printer.
TEST_F(KitchenPrintSpoolerTest, JobsFollowTheCurrentPrinters) {
    QSignalSpy failures(spooler.get(), &KitchenPrintSpooler::failure);
    awaitTask(store->add(job(QStringLiteral("01"), QStringLiteral("gone"), 1, QStringLiteral("9"))));
    awaitTask(spooler->kick());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][0].toString(),
              QStringLiteral("No se pudo imprimir la comanda 9: configura la impresora en Configuración"));
    const auto failed = awaitTask(store->failed());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].lastError(), QStringLiteral("No hay impresora configurada en este equipo"));

    // Not retried until asked; then the removed printer's job goes to the first order printer.
    TestNetworkPrinter caja;
    printers = {networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("C"))};
    // A failed job is not pending, so a plain kick passes it by even though a printer now exists.
    awaitTask(spooler->kick());
    EXPECT_TRUE(caja.jobs().isEmpty());
    awaitTask(spooler->retryFailed());
    EXPECT_EQ(caja.jobs().size(), 1);
    EXPECT_EQ(failures.size(), 1);
}

// The failed connect is the only channel call of a try, so the number of recorded calls equals the
// number of tries.
TEST_F(KitchenPrintSpoolerTest, AFailingBluetoothPrinterIsSkippedForAWhile) {
    bridge->failWith(QStringLiteral("connect"));
    printers = {orderPrinter(
        test::bluetoothPrinter(QStringLiteral("Barra"), QStringLiteral("AA:BB"), QStringLiteral("B")))};
    awaitTask(store->add(job(QStringLiteral("01"), QStringLiteral("B"))));
    const auto tries = [&] { return bridge->calls().size(); };

    // The pause doubles from 15 s to 30 s and stays at 60 s. Tries fall at 0, 15, 45, 105 and 165
    // s; the scans at 14, 44, 104 and 164 s come one second early and are skipped. A scan exactly
    // at the end of the pause does try.
    const QList<std::pair<int, int>> scans{// seconds later, tries so far
                                           {0, 1},  {14, 1}, {1, 2},  {29, 2}, {1, 3},
                                           {59, 3}, {1, 4},  {59, 4}, {1, 5}};
    for (const auto& [seconds, expected] : scans) {
        clock->advance(seconds * 1000);
        awaitTask(spooler->kick());
        EXPECT_EQ(tries(), expected) << "after " << seconds << " s";
    }
    // A print that worked elsewhere on the printer ends the back-off.
    spooler->printerWorked(QStringLiteral("B"));
    // The clock has not moved since the fifth try, so a sixth can only come from the cleared
    // back-off. `printerWorked` does not wait for its scan, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tries() == 6; }, 2000));
}

TEST_F(KitchenPrintSpoolerTest, AJobQueuedDuringADrainIsPrintedByIt) {
    TestNetworkPrinter cocina;
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A")))};
    const PrintJob first = job(QStringLiteral("01"), QStringLiteral("A"), 2);
    const PrintJob second = job(QStringLiteral("02"), QStringLiteral("A"), 1);
    awaitTask(store->add(first));
    // The first kick is left running while `enqueue` stores the second job and scans. Both tasks
    // are awaited before the checks, and each job must appear exactly once.
    auto running = spooler->kick();
    awaitTask(spooler->enqueue(second));
    awaitTask(std::move(running));
    EXPECT_EQ(cocina.jobs(), (QList<QByteArray>{printed(first, printers[0]), printed(second, printers[0])}));
    EXPECT_TRUE(pendingIds().isEmpty());
}

// A test page is not a stored job: its error carries the transport's bare sentence, without the
// "No se pudo imprimir" opening or the retry notice of queued jobs.
TEST_F(KitchenPrintSpoolerTest, TheTestPageGoesThroughThePrinterLane) {
    TestNetworkPrinter caja;
    const auto printer = networkPrinter(QStringLiteral("Caja"), caja.port());
    awaitTask(spooler->testPrint(printer, QStringLiteral("Caja 1")));
    ASSERT_TRUE(caja.waitForJobs(1));
    EXPECT_EQ(caja.jobs()[0], KitchenPrintout::test(printer, clock->now(), QStringLiteral("Caja 1")).build());

    const quint16 off = TestNetworkPrinter::refusingPort();
    try {
        awaitTask(spooler->testPrint(networkPrinter(QStringLiteral("Caja"), off), QStringLiteral("Caja 1")));
        ADD_FAILURE() << "printed on a printer that is off";
    } catch (const PrinterException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("«Caja» no responde en 127.0.0.1:%1: revisa que esté encendida y en el wifi")
                      .arg(off));
    }
}

// The 48-hour cutoff removes the printed job of 50 hours and keeps the one of 1 hour. Failed jobs
// have a shorter limit of their own: 4 hours goes, 2 hours stays. A waiting job stays at 50 hours,
// as it has yet to print.
TEST_F(KitchenPrintSpoolerTest, PurgeDropsOldDoneAndFailedJobs) {
    TestNetworkPrinter cocina;
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A")))};
    awaitTask(store->add(job(QStringLiteral("done-old"), QStringLiteral("A"), 60 * 50)));
    awaitTask(store->add(job(QStringLiteral("done-new"), QStringLiteral("A"), 60)));
    awaitTask(spooler->kick());
    // Added after the kick, so that it is still pending when the purge runs.
    awaitTask(store->add(job(QStringLiteral("waiting-old"), QStringLiteral("A"), 60 * 50)));
    awaitTask(store->markFailed(job(QStringLiteral("failed-old"), QStringLiteral("A"), 60 * 4),
                                QStringLiteral("x"), true));
    awaitTask(store->markFailed(job(QStringLiteral("failed-new"), QStringLiteral("A"), 60 * 2),
                                QStringLiteral("x"), true));

    awaitTask(store->purge(clock->now().addSecs(-48 * 60 * 60)));
    // Reads the table itself, because printed jobs are in neither the pending nor the failed list.
    const auto ids = awaitTask(database->transaction([db = database](Transaction& transaction) {
        QStringList found;
        for (const auto& record : db->localRecords().select(transaction, QStringLiteral("ORDER BY id"))) {
            found.append(record.id());
        }
        return found;
    }));
    EXPECT_EQ(ids, (QStringList{QStringLiteral("done-new"), QStringLiteral("failed-new"),
                                QStringLiteral("waiting-old")}));
}

// The row is written straight to the table, since the store only accepts a well-formed `PrintJob`.
// It must be neither printed, counted nor deleted, even by a purge whose 13:00 cutoff is later
// than the row's 08:00.
TEST_F(KitchenPrintSpoolerTest, UnreadableRowsAreLeftAlone) {
    awaitTask(database->transaction([db = database](Transaction& transaction) {
        db->localRecords().upsert(
            transaction, LocalRecordsCompanion::insert(
                             QString::fromLatin1(PrintQueueStore::entity), QStringLiteral("bad"), business,
                             QDateTime(QDate(2026, 12, 14), QTime(8, 0)), QStringLiteral("no es json"))
                             .withState(QStringLiteral("pending")));
    }));
    TestNetworkPrinter cocina;
    printers = {orderPrinter(networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("A")))};
    awaitTask(spooler->kick());
    EXPECT_TRUE(cocina.jobs().isEmpty());
    EXPECT_EQ(spooler->pendingCount(), 0);
    awaitTask(store->purge(clock->now()));
    const auto rows = awaitTask(database->transaction(
        [db = database](Transaction& transaction) { return db->localRecords().count(transaction); }));
    EXPECT_EQ(rows, 1);
}

// The job has no printer and the list is empty, so any scan after `dispose` would fail it at once,
// emit a message and take it out of the pending list; both checks would notice.
TEST_F(KitchenPrintSpoolerTest, NothingHappensAfterDispose) {
    const KitchenPrintSpooler::Timing fast{.scanPeriod = 20ms};
    awaitTask(spooler->dispose());
    spooler =
        std::make_unique<KitchenPrintSpooler>([this] { return printers; }, store, transport, clock, fast);
    QSignalSpy failures(spooler.get(), &KitchenPrintSpooler::failure);
    spooler->start();
    awaitTask(spooler->dispose());
    awaitTask(store->add(job(QStringLiteral("01"), std::nullopt)));
    // Lets three 20 ms scan periods pass, enough for a timer still running to fire.
    ASSERT_TRUE(test::waitTimerTurns(fast.scanPeriod, 3));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(pendingIds(), QStringList{QStringLiteral("01")});
}

} // namespace
} // namespace tepali
