#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"

namespace tepali::test {

/// A network printer at 127.0.0.1 and `port`.
PrinterConfig networkPrinter(const QString& name, quint16 port, const QString& id = {});

/// A Windows printer with the given spooler name.
PrinterConfig windowsPrinter(const QString& name, const std::optional<QString>& windowsName,
                             const QString& id = {});

/// A Bluetooth printer at the given device address.
PrinterConfig bluetoothPrinter(const QString& name, const std::optional<QString>& mac,
                               const QString& id = {});

/// Bytes of every value, `size` long, starting at `seed`: a printout whose corruption would show.
QByteArray printout(qsizetype size, char seed = 0);

/// Records how a send ended: nothing while it runs, the empty text on success, else the error's
/// message.
class SendOutcome {
public:
    bool ended() const { return m_outcome.has_value(); }
    bool succeeded() const { return m_outcome && m_outcome->isEmpty(); }
    QString error() const { return m_outcome.value_or(QString()); }

    /// Starts awaiting `send` and records its end.
    static std::shared_ptr<SendOutcome> watch(QCoro::Task<> send);

private:
    std::optional<QString> m_outcome;
};

} // namespace tepali::test
