#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tepali {

/// How the bill is split: a chip for each way, then the part being paid with the steppers of the
/// equal parts, or the unpaid lines to tick for this person. Made once; `showDraft` brings the chips,
/// the part and the lines up to date, adding or taking away only the lines whose count changed.
class SplitControls : public QWidget {
    Q_OBJECT
public:
    explicit SplitControls(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void splitChosen(tepali::BillSplit mode);
    void partsChosen(int count);
    void lineTicked(const QString& lineId, bool ticked);

private:
    struct Chip {
        BillSplit mode;
        QPushButton* button;
    };
    /// One unpaid line to tick: its quantity and name, and its amount.
    class LineRow;
    void _showLines(const PaymentDraft& draft);

    QList<Chip> m_chips;
    QLabel* m_part;
    QWidget* m_stepper;
    QToolButton* m_fewer;
    QToolButton* m_more;
    QLabel* m_count;
    QWidget* m_lines;
    QVBoxLayout* m_linesColumn;
    QList<LineRow*> m_rows;
    int m_parts = 0;
};

} // namespace tepali
