#pragma once

#include <optional>

#include <QDateTime>
#include <QSet>
#include <QString>

#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali {

/// The papers of kitchen and test printing, each written into a new builder for the printer's paper
/// and character set and ended with its cut setting.
struct KitchenPrintout {
    /// The kitchen order (comanda) with the lines to prepare; a reprint is headed by its own time.
    static EscPosBuilder order(const KitchenOrder& order, const PrinterConfig& config,
                               const std::optional<QDateTime>& reprintAt = std::nullopt);

    /// The notice of the given lines, no longer to prepare.
    static EscPosBuilder voided(const KitchenOrder& order, const QSet<QString>& itemIds,
                                const PrinterConfig& config, const QDateTime& voidedAt);

    /// The page that checks a printer's settings and character set.
    static EscPosBuilder test(const PrinterConfig& config, const QDateTime& now, const QString& deviceName);
};

} // namespace tepali
