#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/printing/native_method_channel.h"

namespace tepali {

/// A Bluetooth device paired with this machine, as the settings screens list them.
class PairedPrinter {
public:
    PairedPrinter(QString name, QString address, bool printer);

    const QString& name() const { return m_name; }
    const QString& address() const { return m_address; }
    /// The system reports the device as a printer.
    bool printer() const { return m_printer; }

    bool operator==(const PairedPrinter&) const = default;

private:
    QString m_name;
    QString m_address;
    bool m_printer;
};

/// The native Bluetooth printing bridge, reached through the channel "pe.tepali/bluetooth_printer"
/// with the methods "print" and "paired".
class BluetoothPrinterChannel {
public:
    static constexpr auto channelName = "pe.tepali/bluetooth_printer";
    static constexpr std::chrono::milliseconds defaultLimit = std::chrono::seconds(60);

    explicit BluetoothPrinterChannel(std::shared_ptr<NativeMethodChannel> channel,
                                     std::chrono::milliseconds limit = defaultLimit);

    /// Sends `bytes` to the device at `address`, waiting at most the time limit; failures are
    /// `PrinterException`s naming the printer `printerName`.
    QCoro::Task<> printBytes(QString address, QByteArray bytes, QString printerName) const;

    /// The paired devices, printers first, each group by lower-cased name.
    QCoro::Task<QList<PairedPrinter>> paired() const;

    /// The sentence for an error code of the bridge; the subject is the printer when a name is known.
    static QString errorMessage(const QString& code, const std::optional<QString>& printerName);

private:
    std::shared_ptr<NativeMethodChannel> m_channel;
    std::chrono::milliseconds m_limit;
};

/// The channel of this platform: on the desktop, one without native side.
std::shared_ptr<NativeMethodChannel> platformBluetoothChannel();

} // namespace tepali
