#include "tepali_data/printing/bluetooth_printer_channel.h"

#include <QPromise>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/testing/recording_method_channel.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::RecordingMethodChannel;

// Returns the message of the PrinterException, or an empty string when printing succeeds, so a
// missing failure shows up as a mismatch in the caller's comparison. Other exception types pass
// through.
QString printFailure(const BluetoothPrinterChannel& channel) {
    try {
        awaitTask(channel.printBytes(QStringLiteral("00:11:22:33:44:55"), QByteArrayLiteral("\x1b@"),
                                     QStringLiteral("Barra")));
    } catch (const PrinterException& error) {
        return error.message();
    }
    return {};
}

TEST(BluetoothPrinterChannel, PrintCallsTheBridgeWithAddressAndBytes) {
    auto native = std::make_shared<RecordingMethodChannel>();
    const BluetoothPrinterChannel channel(native);
    awaitTask(channel.printBytes(QStringLiteral("00:11:22:33:44:55"), QByteArrayLiteral("\x1b@hola"),
                                 QStringLiteral("Barra")));
    ASSERT_EQ(native->calls().size(), 1);
    EXPECT_EQ(native->calls()[0].method, QStringLiteral("print"));
    const auto arguments = native->calls()[0].arguments.toMap();
    EXPECT_EQ(arguments.value(QStringLiteral("address")).toString(), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(arguments.value(QStringLiteral("bytes")).toByteArray(), QByteArrayLiteral("\x1b@hola"));
}

TEST(BluetoothPrinterChannel, BridgeErrorsBecomeSentences) {
    // Texts are held as UTF-8 bytes and decoded with fromUtf8, since the expected sentences
    // contain accents and «» quotes.
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"printing", "«Barra» todavía está recibiendo el papel anterior: prueba en unos segundos"},
        {"connect",
         "«Barra» no responde por Bluetooth: revisa que esté encendida, cerca y emparejada con este equipo"},
        {"write", "Se cortó la conexión Bluetooth con «Barra»"},
        {"off", "El Bluetooth de este equipo está apagado: enciéndelo en los ajustes de Android"},
        {"xyz", "No se pudo usar el Bluetooth (xyz)"},
    };
    // A new fake for each case keeps the failure set for one code from reaching the next; the code
    // is streamed so that a mismatch tells which case broke.
    for (const auto& c : cases) {
        auto native = std::make_shared<RecordingMethodChannel>();
        native->failWith(QString::fromUtf8(c.code));
        EXPECT_EQ(printFailure(BluetoothPrinterChannel(native)), QString::fromUtf8(c.message)) << c.code;
    }
    // Without a name the printer appears as "la impresora" inside a sentence and "La impresora" at
    // its start, so both positions are checked.
    EXPECT_EQ(BluetoothPrinterChannel::errorMessage(QStringLiteral("write"), std::nullopt),
              QStringLiteral("Se cortó la conexión Bluetooth con la impresora"));
    EXPECT_EQ(
        BluetoothPrinterChannel::errorMessage(QStringLiteral("address"), std::nullopt),
        QStringLiteral("La impresora tiene una dirección Bluetooth que no es válida: vuelve a elegirla"));
}

TEST(BluetoothPrinterChannel, ABridgeThatNeverAnswersTimesOut) {
    auto native = std::make_shared<RecordingMethodChannel>();
    native->stall();
    // The 30 ms limit replaces the 60 s default, which this test would otherwise have to sit
    // through.
    EXPECT_EQ(printFailure(BluetoothPrinterChannel(native, 30ms)),
              QStringLiteral("«Barra» no terminó de recibir el papel por Bluetooth"));
}

TEST(BluetoothPrinterChannel, ThisDesktopHasNoBridge) {
    const BluetoothPrinterChannel channel(platformBluetoothChannel());
    EXPECT_EQ(printFailure(channel), QStringLiteral("Este equipo no puede imprimir por Bluetooth"));
    try {
        awaitTask(channel.paired());
        // Reached only if paired returns normally; without it the test would pass when no
        // exception is thrown.
        ADD_FAILURE() << "listed without a bridge";
    } catch (const PrinterException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Este equipo no puede buscar impresoras Bluetooth"));
    }
}

TEST(BluetoothPrinterChannel, PairedDevicesAreReadLenientlyAndSorted) {
    auto native = std::make_shared<RecordingMethodChannel>();
    const auto device = [](const char* name, const char* address, QVariant printer) {
        QVariantMap map{{QStringLiteral("address"), QString::fromUtf8(address)},
                        {QStringLiteral("printer"), printer}};
        // A null name leaves the key out of the map altogether, which is the case where the
        // address serves as the name.
        if (name != nullptr) {
            map.insert(QStringLiteral("name"), QString::fromUtf8(name));
        }
        return QVariant(map);
    };
    // Unsorted on purpose, with one element that is no map, one device without a name and one
    // whose printer flag is the string "true".
    native->answerWith(QVariantList{
        device("auriculares", "AA", false),
        QStringLiteral("no soy un mapa"),
        device("zeta", "BB", true),
        device(nullptr, "CC", true),
        device("Alfa", "DD", QStringLiteral("true")),
        device("beta", "EE", true),
    });
    const auto devices = awaitTask(BluetoothPrinterChannel(native).paired());
    // Printers come first by lower-cased name: "beta", "cc", "zeta". Alfa counts as no printer
    // because its flag is a string, and precedes auriculares since "al" sorts before "au". The
    // plain string has vanished, leaving five of six elements.
    EXPECT_EQ(devices, (QList<PairedPrinter>{
                           PairedPrinter(QStringLiteral("beta"), QStringLiteral("EE"), true),
                           PairedPrinter(QStringLiteral("CC"), QStringLiteral("CC"), true),
                           PairedPrinter(QStringLiteral("zeta"), QStringLiteral("BB"), true),
                           PairedPrinter(QStringLiteral("Alfa"), QStringLiteral("DD"), false),
                           PairedPrinter(QStringLiteral("auriculares"), QStringLiteral("AA"), false),
                       }));

    // A null answer reads as no devices, not as an error.
    native->answerWith(QVariant());
    EXPECT_TRUE(awaitTask(BluetoothPrinterChannel(native).paired()).isEmpty());
}

} // namespace
} // namespace tepali
