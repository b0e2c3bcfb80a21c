/*
 * Checks `NativeWindowsSpooler` with small functions in place of the blocking calls, apart from
 * one test that uses the defaults. The two helpers await a print or a listing and return the error
 * text, empty on success. Together the tests cover the ways a call can end: a result, a reported
 * failure, an exception in the worker and a missed limit.
 */
#include "tepali_data/printing/windows/native_windows_spooler.h"

#include <stdexcept>

#include <QSemaphore>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using native::PrinterListOutcome;
using native::RawPrintOutcome;
using test::awaitTask;
using namespace std::chrono_literals;

// The default bytes must not be empty, since an empty print succeeds without calling the spooler.
// The printer is always «POS-80» under the label «Caja», which is why the expected texts contain
// those names.
QString nativePrintFailure(const NativeWindowsSpooler& spooler,
                           const QByteArray& bytes = QByteArrayLiteral("\x1b@hola")) {
    try {
        awaitTask(spooler.printRaw(QStringLiteral("POS-80"), bytes, QStringLiteral("Caja")));
    } catch (const PrinterException& error) {
        return error.message();
    }
    return {};
}

QString listFailure(const NativeWindowsSpooler& spooler) {
    try {
        awaitTask(spooler.installed());
    } catch (const PrinterException& error) {
        return error.message();
    }
    return {};
}

// Runs the default native calls, so it holds only where listing succeeds with no printers and
// «POS-80» cannot be found.
TEST(NativeWindowsSpooler, ThisMachineHasNoWindowsPrinters) {
    const NativeWindowsSpooler spooler;
    EXPECT_TRUE(awaitTask(spooler.installed()).isEmpty());
    EXPECT_EQ(nativePrintFailure(spooler),
              QStringLiteral(
                  "«Caja» no está instalada en Windows (no se encuentra «POS-80»): revisa en Configuración "
                  "de Windows → Impresoras y vuelve a elegirla en Tepali"));
}

TEST(NativeWindowsSpooler, HandsTheBytesAndNameToTheWorker) {
    // Plain variables are enough although the worker writes them: `awaitTask` returns only after
    // the worker has finished.
    std::u16string seenName;
    std::vector<std::uint8_t> seenBytes;
    int calls = 0;
    const NativeWindowsSpooler spooler(
        1s, {.printRaw = [&](const std::u16string& name, const std::vector<std::uint8_t>& bytes) {
            ++calls;
            seenName = name;
            seenBytes = bytes;
            return RawPrintOutcome{};
        }});
    awaitTask(spooler.printRaw(QStringLiteral("Impresora ñ"), QByteArrayLiteral("\x1b@\xff"),
                               QStringLiteral("Caja")));
    // The «ñ» shows that the name survives the conversion to UTF-16 beyond ASCII.
    EXPECT_EQ(seenName, u"Impresora ñ");
    // The byte 0xff is negative where `char` is signed, and it still has to arrive as 255.
    EXPECT_EQ(seenBytes, (std::vector<std::uint8_t>{0x1b, 0x40, 0xff}));

    // Nothing to print never reaches the spooler.
    awaitTask(spooler.printRaw(QStringLiteral("POS-80"), {}, QStringLiteral("Caja")));
    // The count stays at the one call of the first print.
    EXPECT_EQ(calls, 1);
}

TEST(NativeWindowsSpooler, OutcomesBecomeTheirMessages) {
    // The outcome is captured by value because the spooler keeps the inner function after
    // `answering` has returned.
    const auto answering = [](RawPrintOutcome outcome) {
        return NativeWindowsSpooler(1s,
                                    {.printRaw = [outcome](const auto&, const auto&) { return outcome; }});
    };
    EXPECT_EQ(
        nativePrintFailure(answering({.kind = RawPrintOutcome::Kind::refusedByStatus, .status = 0x1})),
        QStringLiteral("«Caja» está en pausa en Windows: quítale la pausa en Configuración de Windows → "
                       "Impresoras → «POS-80»"));
    // Error code 0 at the write step gives the same text as a missed time limit.
    EXPECT_EQ(nativePrintFailure(answering(
                  {.kind = RawPrintOutcome::Kind::failed, .step = WindowsPrintStep::write, .errorCode = 0})),
              QStringLiteral("«Caja» no terminó de recibir el papel en Windows"));
    // The return type has to be written out: a body that only throws would be deduced as `void`
    // and would not fit the `printRaw` signature.
    const NativeWindowsSpooler throwing(1s, {.printRaw = [](const auto&, const auto&) -> RawPrintOutcome {
                                            throw std::runtime_error("sin winspool");
                                        }});
    EXPECT_EQ(nativePrintFailure(throwing),
              QStringLiteral("No se pudo imprimir en «Caja» por Windows: sin winspool"));
}

TEST(NativeWindowsSpooler, AStuckSpoolerIsNotWaitedForPastTheLimit) {
    // Each worker takes one permit, and there are none at first, so both calls outlast the 50 ms
    // limit. The functions share ownership of the semaphore because the workers go on after the
    // limit.
    auto release = std::make_shared<QSemaphore>();
    const NativeWindowsSpooler spooler(50ms, {
                                                 .printRaw =
                                                     [release](const auto&, const auto&) {
                                                         release->acquire();
                                                         return RawPrintOutcome{};
                                                     },
                                                 .listPrinters =
                                                     [release] {
                                                         release->acquire();
                                                         return PrinterListOutcome{};
                                                     },
                                             });
    EXPECT_EQ(nativePrintFailure(spooler),
              QStringLiteral("«Caja» no terminó de recibir el papel en Windows"));
    EXPECT_EQ(listFailure(spooler),
              QStringLiteral("Windows no respondió con la lista de impresoras: prueba de nuevo"));
    // One permit for each of the two abandoned workers. Without them the threads would stay
    // blocked, and the global thread pool waits for its threads when the program exits.
    release->release(2);
}

TEST(NativeWindowsSpooler, ListingIsSortedAndFailuresExplained) {
    const NativeWindowsSpooler listing(
        1s, {.listPrinters = [] {
            return PrinterListOutcome{.names = {u"Microsoft Print to PDF", u" POS-80 ", u"EPSON TM-T20"}};
        }});
    // «POS-80» has lost its spaces, and the PDF printer comes last although "microsoft" sorts
    // before "pos-80".
    EXPECT_EQ(awaitTask(listing.installed()),
              (QStringList{QStringLiteral("EPSON TM-T20"), QStringLiteral("POS-80"),
                           QStringLiteral("Microsoft Print to PDF")}));

    // With `listed` false the names are ignored and the text is chosen from the error code.
    const NativeWindowsSpooler failing(
        1s,
        {.listPrinters = [] { return PrinterListOutcome{.listed = false, .names = {}, .errorCode = 1722}; }});
    EXPECT_EQ(listFailure(failing),
              QStringLiteral(
                  "La cola de impresión de Windows no está funcionando: reinicia la computadora (o inicia el "
                  "servicio «Cola de impresión»)"));
    const NativeWindowsSpooler throwing(
        1s, {.listPrinters = []() -> PrinterListOutcome { throw std::runtime_error("boom"); }});
    // The text of the worker's exception is kept at the end of the message.
    EXPECT_EQ(listFailure(throwing), QStringLiteral("Windows no dio la lista de impresoras: boom"));
}

} // namespace
} // namespace tepali
