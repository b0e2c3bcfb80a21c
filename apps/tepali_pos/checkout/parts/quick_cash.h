#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QHBoxLayout;

namespace tepali {

/// One quick cash amount, "rapido-<amount>": "Exacto" or the amount; selected with a 1.5-wide brand
/// border.
class QuickCashButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit QuickCashButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    void showOffer(const QuickCash& offer);
    Money amount() const { return m_amount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Money m_amount;
    bool m_selected = false;
};

/// The quick cash amounts the draft offers, in a row of equal buttons. Made once; `showDraft` updates
/// the buttons in place, adding or taking away only those whose count changed.
class QuickCashOffers : public QWidget {
    Q_OBJECT
public:
    explicit QuickCashOffers(QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void amountChosen(tepali::Money amount);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Shows every amount in one size, the largest at which each reads whole in its button.
    void _fitLabels();

    QHBoxLayout* m_row;
    QList<QuickCashButton*> m_buttons;
};

} // namespace tepali
