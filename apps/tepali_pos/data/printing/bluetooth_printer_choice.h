#pragma once

#include <QString>

namespace tepali {

/// A Bluetooth printer paired with this machine, as the printer dialog offers it.
struct BluetoothPrinterChoice {
    QString name;
    QString address;

    bool operator==(const BluetoothPrinterChoice&) const = default;
};

} // namespace tepali
