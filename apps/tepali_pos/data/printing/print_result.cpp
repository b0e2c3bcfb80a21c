/*
 * Builds the two kinds of answer a print can give, a preview or a printer's name, leaving the
 * other kind's fields empty.
 */
#include "apps/tepali_pos/data/printing/print_result.h"

namespace tepali {

PrintResult PrintResult::preview(const EscPosBuilder& paper) {
    return PrintResult{
        .layout = paper.layout(),
        .printerName = std::nullopt,
        .blocks = paper.blocks(),
        .paperWidth = paper.width(),
    };
}

// The width is only the field's default, not the printer's.
PrintResult PrintResult::printed(const QString& printerName) {
    return PrintResult{
        .layout = std::nullopt,
        .printerName = printerName,
        .blocks = {},
        .paperWidth = PaperWidth::mm58,
    };
}

} // namespace tepali
