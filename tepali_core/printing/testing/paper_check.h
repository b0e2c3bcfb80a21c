#pragma once

#include <QString>

#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali::test {

/// The receipt printer "Caja" of the paper tests: code page 850, with a cutter.
PrinterConfig receiptPrinter(PaperWidth width);

/// Walks the bytes of a finished paper and answers the first broken command rule, or an empty text:
/// the initialisation (with the code page 850 selection unless the builder is plain ASCII), every
/// paragraph closed by the normal-size, not-bold, left-aligned reset before anything else, no
/// control byte inside printed text, no command outside the builder's set, and the ending (feed 3
/// and cut with a cutter, feed 5 without).
QString paperProblem(const EscPosBuilder& paper, bool cut);

/// Compares a paper's layout text with the checked-in file printing/golden/<name>.txt. With the
/// environment variable TEPALI_WRITE_GOLDEN set, writes the file instead (to review it by eye).
void expectGolden(const QString& name, const QString& layout);

} // namespace tepali::test
