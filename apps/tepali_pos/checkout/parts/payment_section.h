#pragma once

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QLabel;

namespace tepali {

class MethodTiles;
class PaidLine;
class PaymentLines;
class SplitControls;

/// The section "Cómo paga": the method tiles, the split controls and the payments taken (with what
/// they paid, in the narrow layout), or the note that the discount leaves nothing to charge. Made
/// once; `showDraft` updates each part in place.
class PaymentSection : public QWidget {
    Q_OBJECT
public:
    PaymentSection(const QList<PaymentMethod>& methods, bool wide, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

    MethodTiles* tiles() const { return m_tiles; }
    SplitControls* split() const { return m_split; }
    PaymentLines* lines() const { return m_lines; }

private:
    QLabel* m_nothingDue;
    QWidget* m_heading;
    MethodTiles* m_tiles;
    SplitControls* m_split;
    PaymentLines* m_lines;
    /// The narrow layout's own; the wide one says it in its summary.
    PaidLine* m_paid = nullptr;
};

} // namespace tepali
