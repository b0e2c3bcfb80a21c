#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/common/pos_dialog.h"

namespace tepali {

class ReasonChoice;

/// Asks why something is voided, discarded or rejected: what the action affects (`summary`, rows
/// of a label and a value) and what it causes (`note`), the opener's usual `reasons` plus
/// "Otro motivo" with a free text. It answers the reason (a listed one exactly, a typed one
/// trimmed), or nothing when cancelled; it refuses to close without a reason and says why.
class VoidReasonDialog : public PosDialog {
    Q_OBJECT
public:
    using SummaryRow = QPair<QString, QString>;

    static constexpr int kMaxWidth = 480;

    /// A click outside cancels only when `closesOnBarrier`.
    VoidReasonDialog(QWidget* context, QString title, QString confirmLabel, QStringList reasons,
                     QList<SummaryRow> summary, std::optional<QString> note = std::nullopt,
                     bool closesOnBarrier = false);

    /// The answer once closed.
    const std::optional<QString>& outcome() const { return m_outcome; }

private:
    void _confirm();
    void showError(const std::optional<QString>& error);

    ReasonChoice* m_choice;
    QLabel* m_error;
    std::optional<QString> m_outcome;
};

} // namespace tepali
