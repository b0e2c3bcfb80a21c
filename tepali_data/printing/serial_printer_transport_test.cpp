/*
 * Drives whole sends through `SerialPrinterTransport` against loopback printers, a scripted
 * Windows spooler and a recording Bluetooth channel. `transport` assembles the layers, `failure`
 * awaits one send and yields its error text, and `SendOutcome::watch` starts sends that have to be
 * pending together. The tests then check two sides of the lanes: jobs for one printer run one
 * after another, while a slow or failed printer leaves the others alone. They also pin the exact
 * Spanish messages, so a change of wording in the transports shows up here.
 */
#include "tepali_data/printing/serial_printer_transport.h"

#include <atomic>

#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/printing/testing/recording_method_channel.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using native::RawPrintOutcome;
using test::awaitTask;
using test::bluetoothPrinter;
using test::networkPrinter;
using test::printout;
using test::SendOutcome;
using test::TestNetworkPrinter;
using test::windowsPrinter;

// Larger than every socket buffer between us and a printer that reads nothing.
constexpr qsizetype beyondSocketBuffers = 16 * 1024 * 1024;

// Only the network limit can be chosen here. The Windows limit stays at two seconds, so a test
// that holds a spooler worker has to release it before then or its send ends with the time-limit
// error.
SerialPrinterTransport
transport(std::chrono::milliseconds networkLimit = 2s, WindowsSpoolerCalls spooler = {},
          std::shared_ptr<NativeMethodChannel> bluetooth = platformBluetoothChannel()) {
    return SerialPrinterTransport(
        PrinterRouter(NetworkPrinterTransport(networkLimit),
                      BluetoothPrinterTransport(BluetoothPrinterChannel(std::move(bluetooth))),
                      WindowsPrinterTransport(NativeWindowsSpooler(2s, std::move(spooler)))));
}

// Success gives an empty string, which never matches an expected message. An exception other than
// `PrinterException` is not caught here and fails the test by itself.
QString failure(QCoro::Task<> send) {
    try {
        awaitTask(std::move(send));
    } catch (const PrinterException& error) {
        return error.message();
    }
    return {};
}

TEST(SerialPrinterTransport, ReceiptsArriveByteForByte) {
    TestNetworkPrinter printer;
    auto lanes = transport();
    const QByteArray receipt = printout(300 * 1024);
    awaitTask(lanes.send(networkPrinter(QStringLiteral("Caja"), printer.port()), receipt));
    // This has to be an ASSERT: without a recorded job, `constFirst` below would read from an
    // empty list.
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(printer.jobs().constFirst(), receipt);

    // The drawer pulse goes through the same `send` as a receipt and is expected as a second job
    // of its own, not appended to the first.
    awaitTask(lanes.send(networkPrinter(QStringLiteral("Caja"), printer.port()),
                         SerialPrinterTransport::cashDrawerPulse()));
    ASSERT_TRUE(printer.waitForJobs(2));
    EXPECT_EQ(printer.jobs().at(1), QByteArray::fromHex("1b700019fa1b700119fa"));
}

// Jobs to one printer must never overlap: each connection opens only after the previous one closed.
TEST(SerialPrinterTransport, SendsToOnePrinterRunInCallOrder) {
    TestNetworkPrinter printer;
    auto lanes = transport();
    const auto caja = networkPrinter(QStringLiteral("Caja"), printer.port());
    // The 10-byte paper sits between two large ones: if the sends overlapped, it could arrive
    // before the 200 KiB one and the order check below would notice. The different seeds make the
    // contents differ too.
    QList<QByteArray> papers{printout(200 * 1024, 1), printout(10, 2), printout(100 * 1024, 3)};
    QList<std::shared_ptr<SendOutcome>> sends;
    for (const auto& paper : papers) {
        // `watch` does not wait, so all three sends have been handed over before the event loop
        // delivers the first one.
        sends.append(SendOutcome::watch(lanes.send(caja, paper)));
    }
    ASSERT_TRUE(printer.waitForJobs(3));
    // The last send in the lane is the last to end, so waiting for it covers the two before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sends.last()->ended(); }));
    EXPECT_EQ(printer.jobs(), papers);
    EXPECT_EQ(printer.mostAtOnce(), 1);
    for (const auto& send : sends) {
        EXPECT_TRUE(send->succeeded()) << send->error().toStdString();
    }
}

TEST(SerialPrinterTransport, AStalledPrinterFailsWithinTheLimit) {
    TestNetworkPrinter printer(TestNetworkPrinter::Behaviour::stall);
    auto lanes = transport(100ms);
    // The size matters: a short printout could fit whole into the socket buffers and look
    // delivered although the printer read nothing. With 16 MiB some bytes stay unsent until the
    // 100 ms limit ends the send.
    EXPECT_EQ(failure(lanes.send(networkPrinter(QStringLiteral("Cocina"), printer.port()),
                                 printout(beyondSocketBuffers))),
              QStringLiteral("«Cocina» no terminó de recibir el papel"));
}

TEST(SerialPrinterTransport, AStalledPrinterDoesNotHoldAnother) {
    TestNetworkPrinter stalled(TestNetworkPrinter::Behaviour::stall);
    TestNetworkPrinter working;
    // The limit has to leave the fast send enough time to finish while the stalled one is still
    // pending. It also has to stay well under the default five seconds of `qWaitFor`, which later
    // waits for the stalled send to fail.
    auto lanes = transport(400ms);
    const auto slow = SendOutcome::watch(
        lanes.send(networkPrinter(QStringLiteral("Cocina"), stalled.port()), printout(beyondSocketBuffers)));
    const auto fast =
        SendOutcome::watch(lanes.send(networkPrinter(QStringLiteral("Caja"), working.port()), printout(64)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fast->ended(); }));
    EXPECT_TRUE(fast->succeeded());
    // This is the real check of independence: the stalled job was started first, yet it is still
    // running when the other has ended.
    EXPECT_FALSE(slow->ended());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->ended(); }));
    EXPECT_EQ(slow->error(), QStringLiteral("«Cocina» no terminó de recibir el papel"));
}

TEST(SerialPrinterTransport, NetworkFailuresNameThePrinter) {
    auto lanes = transport(1s);
    // The port is known only at run time, so the expected text is filled in with it.
    const quint16 refusing = TestNetworkPrinter::refusingPort();
    EXPECT_EQ(failure(lanes.send(networkPrinter(QStringLiteral("Caja"), refusing), printout(10))),
              QStringLiteral("«Caja» no responde en 127.0.0.1:%1: revisa que esté encendida y en el wifi")
                  .arg(refusing));

    // The large printout ensures that bytes are still waiting when the printer closes. A few bytes
    // could all be handed over before the cut, and the send might then not notice it.
    TestNetworkPrinter cutting(TestNetworkPrinter::Behaviour::closeMidJob);
    EXPECT_EQ(failure(lanes.send(networkPrinter(QStringLiteral("Barra"), cutting.port()),
                                 printout(beyondSocketBuffers))),
              QStringLiteral("Se cortó la conexión con «Barra»"));
}

// `laneKey` decides which sends wait for each other: equal keys share a lane. It is static, so
// these checks need no transport and open no connection.
TEST(SerialPrinterTransport, LaneKeys) {
    const auto network = [](const char* host, int port) {
        return PrinterConfig({.id = QStringLiteral("p"),
                              .name = QStringLiteral("P"),
                              .host = QString::fromUtf8(host),
                              .port = port});
    };
    EXPECT_EQ(SerialPrinterTransport::laneKey(network("192.168.1.60", 9100)),
              QStringLiteral("red 192.168.1.60:9100"));
    // Two ports on one host count as two printers, so they may print at the same time.
    EXPECT_NE(SerialPrinterTransport::laneKey(network("192.168.1.60", 9100)),
              SerialPrinterTransport::laneKey(network("192.168.1.60", 9101)));
    // The key comes from the spooler name, trimmed and compared without case, and not from the
    // printer's own name. Two configurations of the same Windows printer therefore cannot print
    // over each other.
    EXPECT_EQ(SerialPrinterTransport::laneKey(windowsPrinter(QStringLiteral("A"), QStringLiteral(" POS-80"))),
              SerialPrinterTransport::laneKey(windowsPrinter(QStringLiteral("B"), QStringLiteral("pos-80"))));
    // With no Windows name the key is just the prefix, including its trailing space.
    EXPECT_EQ(SerialPrinterTransport::laneKey(windowsPrinter(QStringLiteral("A"), std::nullopt)),
              QStringLiteral("windows "));
    // The address plays no part in the key: every Bluetooth printer tried here falls into one
    // lane, so jobs for AA and BB take turns.
    EXPECT_EQ(SerialPrinterTransport::laneKey(bluetoothPrinter(QStringLiteral("A"), QStringLiteral("AA"))),
              SerialPrinterTransport::laneKey(bluetoothPrinter(QStringLiteral("B"), QStringLiteral("BB"))));
}

// A failed send must not block its lane, and each caller gets its own outcome.
TEST(SerialPrinterTransport, AFailureLetsTheLaneGoOn) {
    // The counters are atomic because the fake spooler runs on worker threads while the test reads
    // them from its own.
    std::atomic<int> calls = 0;
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;
    auto lanes = transport(1s, {.printRaw = [&](const auto&, const auto&) {
                               // The count is raised before the sleep and lowered after it. The 20
                               // ms widen the window in which an overlapping call would find
                               // `running` already at 1 and record 2.
                               const int now = ++running;
                               mostRunning = std::max(mostRunning.load(), now);
                               QThread::msleep(20);
                               --running;
                               // Only the first call fails; later ones return a default outcome,
                               // which counts as printed.
                               if (++calls == 1) {
                                   return RawPrintOutcome{.kind = RawPrintOutcome::Kind::failed,
                                                          .step = WindowsPrintStep::start,
                                                          .errorCode = 63};
                               }
                               return RawPrintOutcome{};
                           }});
    const auto first = SendOutcome::watch(
        lanes.send(windowsPrinter(QStringLiteral("Caja"), QStringLiteral("POS-80")), printout(5)));
    // The name differs in case and in a leading space, but it leads to the same lane as the first
    // send, so this one has to wait for the failure before it runs.
    const auto second = SendOutcome::watch(
        lanes.send(windowsPrinter(QStringLiteral("Otra"), QStringLiteral(" pos-80")), printout(5)));
    // The second send starts only after the first has ended, so both outcomes can be read once
    // this one is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->ended(); }));
    // The error names «Caja», the printer of the first send, and the second send does not inherit
    // it.
    EXPECT_EQ(first->error(), QStringLiteral("Se canceló el papel de «Caja» en Windows"));
    EXPECT_TRUE(second->succeeded());
    EXPECT_EQ(mostRunning.load(), 1);
}

TEST(SerialPrinterTransport, AReceiptAndAWindowsKitchenOrderRunAtOnce) {
    TestNetworkPrinter caja;
    // The semaphore starts with no permits, so the worker blocks until the test releases it. It is
    // shared because a failed ASSERT leaves the test early, and a worker still waiting must not be
    // left with a destroyed semaphore.
    auto release = std::make_shared<QSemaphore>();
    auto lanes = transport(1s, {.printRaw = [release](const auto&, const auto&) {
                               release->acquire();
                               return RawPrintOutcome{};
                           }});
    const auto kitchen = SendOutcome::watch(
        lanes.send(windowsPrinter(QStringLiteral("Cocina"), QStringLiteral("POS-80")), printout(5)));
    // If both sends shared a lane, this receipt could go out only after the kitchen order had
    // ended, and the check below would fail.
    awaitTask(lanes.send(networkPrinter(QStringLiteral("Caja"), caja.port()), printout(50)));
    EXPECT_FALSE(kitchen->ended());
    // The release has to come within the two-second Windows limit, or the kitchen order would end
    // with an error instead of succeeding.
    release->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kitchen->ended(); }));
    EXPECT_TRUE(kitchen->succeeded());
}

TEST(SerialPrinterTransport, PrintersWithoutTheirRouteFailBeforeAnyCall) {
    int spoolerCalls = 0;
    auto bridge = std::make_shared<test::RecordingMethodChannel>();
    auto lanes = transport(1s,
                           {.printRaw =
                                [&](const auto&, const auto&) {
                                    ++spoolerCalls;
                                    return RawPrintOutcome{};
                                }},
                           bridge);
    // A Windows name made only of spaces counts as not chosen, just like the empty Bluetooth
    // address below.
    EXPECT_EQ(failure(lanes.send(windowsPrinter(QStringLiteral("Caja"), QStringLiteral("  ")), printout(5))),
              QStringLiteral("Elige la impresora de Windows de «Caja» en Configuración"));
    EXPECT_EQ(failure(lanes.send(bluetoothPrinter(QStringLiteral("Barra"), QString()), printout(5))),
              QStringLiteral("Elige la impresora Bluetooth de «Barra» en Configuración"));
    // Both messages ask the user to choose a printer, so neither the spooler nor the bridge may
    // have been reached by now.
    EXPECT_EQ(spoolerCalls, 0);
    EXPECT_TRUE(bridge->calls().isEmpty());

    // A complete configuration does reach the same bridge. This shows that the empty call list
    // above came from the early refusal and not from a channel that was never connected.
    awaitTask(lanes.send(bluetoothPrinter(QStringLiteral("Barra"), QStringLiteral("AA:BB")), printout(5)));
    // The size is asserted first because the next check indexes the list.
    ASSERT_EQ(bridge->calls().size(), 1);
    EXPECT_EQ(bridge->calls()[0].arguments.toMap().value(QStringLiteral("address")).toString(),
              QStringLiteral("AA:BB"));
}

} // namespace
} // namespace tepali
