#pragma once

#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QBoxLayout;
class QPushButton;

namespace tepali {

class ElidedLabel;
class IconView;

/// The take-away ticket's name for the kitchen order: the button "Nombre para la comanda" while it
/// has none, else "Para: <name>" ("nombre-comanda-elegido") with the button "Cambiar"; both buttons
/// are "nombre-comanda-cobro". Made once; `showDraft` updates it in place.
class TakeAwayLine : public QWidget {
    Q_OBJECT
public:
    explicit TakeAwayLine(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void editAsked();

private:
    QBoxLayout* m_row;
    IconView* m_icon;
    ElidedLabel* m_name;
    QPushButton* m_edit;
};

} // namespace tepali
