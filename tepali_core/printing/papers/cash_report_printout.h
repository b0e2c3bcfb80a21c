#pragma once

#include <QDateTime>
#include <QString>

#include "tepali_core/cash/cash_report.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali {

/// The cash report on a receipt printer: the partial report of an open session ("REPORTE DE CAJA")
/// or the close report ("CIERRE DE CAJA") with the printed signature of who hands over the cash and
/// blank lines for who receives it.
struct CashReportPrintout {
    static EscPosBuilder build(const QString& deviceName, const QDateTime& printedAt,
                               const QString& printedBy, const PrinterConfig& printer,
                               const CashReport& report);
};

} // namespace tepali
