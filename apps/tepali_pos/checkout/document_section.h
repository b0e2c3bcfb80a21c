#pragma once

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace tepali {

class CustomerBox;

/// The payment sheet's section "Comprobante": a chip for each document kind offered and, for a
/// boleta or a factura, the button that adds the customer with what the kind asks of one, or the
/// chosen customer. Made once; `showDraft` brings it up to date in place. With `keepsPlace` the
/// customer's place is as high as the highest of what it shows in turn (nothing, the add button, the
/// customer), so that nothing under the section moves when the kind or the customer changes; without
/// (a phone), it is as high as what it shows, and nothing while a sale note is chosen.
class DocumentSection : public QWidget {
    Q_OBJECT
public:
    DocumentSection(const QList<SaleDocumentKind>& kinds, bool keepsPlace, QWidget* parent = nullptr);

    /// Shows `draft`'s kind and customer; hidden while the draft offers no documents.
    void showDraft(const PaymentDraft& draft);
    /// The place of the customer: the add button or the chosen customer, what a refusal about the
    /// customer names.
    QWidget* customerPlace() const;

Q_SIGNALS:
    void kindChosen(tepali::SaleDocumentKind kind);
    void customerAsked();
    void customerRemoved();

private:
    struct Chip {
        SaleDocumentKind kind;
        QPushButton* button;
    };
    QList<Chip> m_chips;
    QWidget* m_customerPlace;
    /// Only with the place kept: its parts stacked, one shown at a time.
    QStackedLayout* m_keptPlace = nullptr;
    QWidget* m_addRow;
    QAbstractButton* m_add;
    QLabel* m_requirement;
    CustomerBox* m_customer;
};

} // namespace tepali
