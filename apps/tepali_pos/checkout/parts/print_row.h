#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QLabel;

namespace tepali {

class TepaliSwitch;

/// The row that says whether the receipt or the document is printed, with its switch
/// "imprimir-recibo". Made once; `showDraft` updates the text and the switch in place.
class PrintRow : public QWidget {
    Q_OBJECT
public:
    explicit PrintRow(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void printToggled(bool on);

private:
    QLabel* m_text;
    TepaliSwitch* m_toggle;
};

} // namespace tepali
