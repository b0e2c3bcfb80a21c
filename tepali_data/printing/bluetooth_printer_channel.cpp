/*
 * Talks to the native Bluetooth bridge and turns its raw answers and error codes into device lists
 * and Spanish messages for the user. Both calls start a method on the channel, suspend until its
 * future has finished, and only then read it, so the thread is not blocked and bridge failures
 * surface as exceptions at that point. They leave as PrinterException, worded by errorMessage when
 * the bridge gave a code. Members are read only before the first suspension; after it the
 * coroutines work on their own locals and parameters.
 */
#include "tepali_data/printing/bluetooth_printer_channel.h"

#include <algorithm>
#include <utility>

#include <QVariantMap>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/printing/printer_text.h"

namespace tepali {

PairedPrinter::PairedPrinter(QString name, QString address, bool printer)
    : m_name(std::move(name))
    , m_address(std::move(address))
    , m_printer(printer) {}

// The limit bounds printBytes alone; paired waits for as long as the bridge takes.
BluetoothPrinterChannel::BluetoothPrinterChannel(std::shared_ptr<NativeMethodChannel> channel,
                                                 std::chrono::milliseconds limit)
    : m_channel(std::move(channel))
    , m_limit(limit) {}

// Codes about this machine's Bluetooth ignore the printer name, while those about one device use
// it. An unknown code is not lost: "xyz" gives "No se pudo usar el Bluetooth (xyz)".
QString BluetoothPrinterChannel::errorMessage(const QString& code,
                                              const std::optional<QString>& printerName) {
    const QString subject = printerName ? quotedName(*printerName) : QStringLiteral("La impresora");
    if (code == u"permission") {
        return QStringLiteral(
            "Tepali POS no tiene permiso de Bluetooth: acepta «Dispositivos cercanos» al agregar la "
            "impresora, o actívalo en los ajustes de Android → Aplicaciones → Tepali POS → Permisos");
    }
    if (code == u"off") {
        return QStringLiteral(
            "El Bluetooth de este equipo está apagado: enciéndelo en los ajustes de Android");
    }
    if (code == u"unsupported") {
        return QStringLiteral("Este equipo no tiene Bluetooth");
    }
    if (code == u"address") {
        return subject + QStringLiteral(" tiene una dirección Bluetooth que no es válida: vuelve a elegirla");
    }
    if (code == u"connect") {
        return subject + QStringLiteral(" no responde por Bluetooth: revisa que esté encendida, cerca y "
                                        "emparejada con este equipo");
    }
    // The printer stands mid-sentence here, so the nameless form needs a lower-case article and
    // cannot reuse subject.
    if (code == u"write") {
        return QStringLiteral("Se cortó la conexión Bluetooth con ") +
               (printerName ? quotedName(*printerName) : QStringLiteral("la impresora"));
    }
    if (code == u"busy") {
        return QStringLiteral("Ya se está pidiendo el permiso de Bluetooth");
    }
    if (code == u"printing") {
        return subject +
               QStringLiteral(" todavía está recibiendo el papel anterior: prueba en unos segundos");
    }
    return QStringLiteral("No se pudo usar el Bluetooth (") + code + QStringLiteral(")");
}

QCoro::Task<> BluetoothPrinterChannel::printBytes(QString address, QByteArray bytes,
                                                  QString printerName) const {
    const QVariantMap arguments{{QStringLiteral("address"), address}, {QStringLiteral("bytes"), bytes}};
    QFuture<QVariant> answer = m_channel->invokeMethod(QStringLiteral("print"), arguments);
    if (!co_await finishedWithin(answer, m_limit)) {
        throw PrinterException(quotedName(printerName) +
                               QStringLiteral(" no terminó de recibir el papel por Bluetooth"));
    }
    try {
        // Already finished, so this does not block; it is called because QFuture rethrows a stored
        // exception here. The bridge's result value is ignored.
        answer.waitForFinished();
    } catch (const NativeChannelError& error) {
        throw PrinterException(errorMessage(error.code(), printerName));
    } catch (const MissingNativeImplementation&) {
        throw PrinterException(QStringLiteral("Este equipo no puede imprimir por Bluetooth"));
    }
}

QCoro::Task<QList<PairedPrinter>> BluetoothPrinterChannel::paired() const {
    QFuture<QVariant> answer = m_channel->invokeMethod(QStringLiteral("paired"));
    co_await whenFinished(answer);
    QVariant list;
    try {
        list = answer.result();
    } catch (const NativeChannelError& error) {
        throw PrinterException(errorMessage(error.code(), std::nullopt));
    } catch (const MissingNativeImplementation&) {
        throw PrinterException(QStringLiteral("Este equipo no puede buscar impresoras Bluetooth"));
    }
    QList<PairedPrinter> devices;
    // A null or non-list answer converts to an empty list, and an element that is not a map is
    // skipped without failing the rest.
    for (const auto& element : list.toList()) {
        if (element.typeId() != QMetaType::QVariantMap) {
            continue;
        }
        const auto device = element.toMap();
        const auto address = device.value(QStringLiteral("address"));
        // Only a missing "name" key falls back to the address; a name that is present but empty is
        // kept.
        const auto name =
            device.contains(QStringLiteral("name")) ? device.value(QStringLiteral("name")) : address;
        // The type is checked first because QVariant would convert the string "true" to true; only
        // a real boolean marks a printer.
        const auto printer = device.value(QStringLiteral("printer"));
        devices.append(PairedPrinter(name.toString(), address.toString(),
                                     printer.typeId() == QMetaType::Bool && printer.toBool()));
    }
    // Stable, so devices whose lower-cased names are equal keep the order in which the bridge
    // listed them.
    std::stable_sort(devices.begin(), devices.end(), [](const PairedPrinter& a, const PairedPrinter& b) {
        if (a.printer() != b.printer()) {
            return a.printer();
        }
        return a.name().toLower() < b.name().toLower();
    });
    co_return devices;
}

// Calls on this channel end in MissingNativeImplementation, which printBytes and paired each turn
// into their own sentence.
std::shared_ptr<NativeMethodChannel> platformBluetoothChannel() {
    return std::make_shared<MissingMethodChannel>();
}

} // namespace tepali
