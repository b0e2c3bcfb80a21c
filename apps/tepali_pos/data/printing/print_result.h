#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/escpos/paper_block.h"
#include "tepali_core/escpos/paper_width.h"

namespace tepali {

/// The answer of every paper the model prints: either the preview of a paper nobody printed
/// (`layout` and `blocks`) or the name of the printer that printed it. Screens show the preview in a
/// dialog, or a short message naming the printer.
struct PrintResult {
    /// The whole paper as aligned monospaced text, when nothing was printed.
    std::optional<QString> layout;
    /// The printer that printed it.
    std::optional<QString> printerName;
    /// The preview blocks; empty when printed.
    QList<PaperBlock> blocks;
    PaperWidth paperWidth = PaperWidth::mm58;

    /// The preview of `paper`, at its own width.
    static PrintResult preview(const EscPosBuilder& paper);
    /// A paper that `printerName` printed.
    static PrintResult printed(const QString& printerName);

    bool operator==(const PrintResult&) const = default;
};

} // namespace tepali
