#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/print_result.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/escpos/paper_block.h"
#include "tepali_ui/paper/paper_view.h"

namespace tepali {

/// The on-screen pieces of a printout's blocks, in order: text blocks as text, images with their
/// dots and bits, named "Logo" for "[logo]", "Firma" for "[firma]" and "Código QR" otherwise.
QList<PaperPiece> paperPieces(const QList<PaperBlock>& blocks);

/// How a paper that nobody printed would come out: the demonstration's answer to every print. A
/// white sheet of the paper's width under a line that says so; one "Cerrar" button, which Enter presses.
class PaperPreviewDialog : public PosDialog {
    Q_OBJECT
public:
    PaperPreviewDialog(QWidget* context, QString title, QString layout, QList<PaperBlock> blocks,
                       PaperWidth paperWidth);

    /// The preview of `result` under `title`.
    static PaperPreviewDialog* of(QWidget* context, const PrintResult& result, const QString& title);

    const QString& title() const { return m_title; }
    /// Answers nothing: the preview only closes.
    std::optional<bool> outcome() const { return std::nullopt; }

private:
    QString m_title;
};

/// Shows what a print gave: a floating message `label` + " en «printer»" when paper came out, else
/// the preview under `title`, finishing once it is closed.
QCoro::Task<> showPrintResult(QWidget* context, PrintResult result, QString title, QString label);

} // namespace tepali
