#pragma once

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"

namespace tepali {

/// The wait while a boleta or factura is asked for at a charge ("Emitiendo la boleta…"): a small
/// turning ring and the text. Nobody can close it, neither a click outside nor Escape: only the
/// charge that opened it, through `finish`, once the answer came or the wait is over.
class DocumentWaitDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 320;

    DocumentWaitDialog(QWidget* context, const QString& text);

    /// Closes the dialog and lets it go.
    void finish();

    /// Refused: the wait ends only through `finish`.
    void reject() override;
};

} // namespace tepali
