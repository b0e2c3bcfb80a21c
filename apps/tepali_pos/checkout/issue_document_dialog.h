#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "apps/tepali_pos/common/pos_dialog.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class CustomerBox;

/// What the issue document dialog is opened with, for a receipt already charged.
struct IssueDocumentDialog {
    /// Which documents the business issues.
    DocumentSettings documents;
    /// The receipt's total, against which the rules are tested.
    Money total;
    CustomerLookup lookupCustomer;
    QString title;
    /// The caller's note on the current document, shown above the choices.
    std::optional<QString> message;
    /// The kind of the sale's current electronic document, if any.
    std::optional<SaleDocumentKind> kind;
    /// The customer to start from.
    std::optional<CustomerSnapshot> customer;
};

/// The document chosen for a receipt: the boleta or the factura, and its customer.
struct IssueDocumentChoice {
    SaleDocumentKind kind = SaleDocumentKind::boleta;
    std::optional<CustomerSnapshot> customer;
};

/// Chooses the boleta or factura of a receipt and its customer, and checks them against the document
/// rules before it closes.
class IssueDocumentDialogState : public PosDialog {
    Q_OBJECT
public:
    IssueDocumentDialogState(IssueDocumentDialog dialog, QWidget* context);

    /// The choice confirmed; none until then.
    const std::optional<IssueDocumentChoice>& outcome() const { return m_chosen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<SaleDocumentKind> _kinds() const;
    void _changeState(const std::function<void()>& change);
    void _rebuild();
    void _chooseKind(SaleDocumentKind kind);
    QCoro::Task<> _editCustomer();
    void _confirm();
    /// The row that adds a customer and the chosen customer, made once and shown in turn.
    QWidget* _buildCustomerRow();

    IssueDocumentDialog m_dialog;
    SaleDocumentKind m_kind;
    std::optional<CustomerSnapshot> m_customer;
    std::optional<QString> m_error;
    std::optional<IssueDocumentChoice> m_chosen;

    QList<QPushButton*> m_kindChips;
    QWidget* m_addRow = nullptr;
    QAbstractButton* m_add = nullptr;
    CustomerBox* m_customerBox = nullptr;
    QLabel* m_errorLabel;
    QPushButton* m_confirm;
};

/// Opens the issue document dialog over `context` and answers the choice, or none when cancelled.
QCoro::Task<std::optional<IssueDocumentChoice>> askIssueDocument(QWidget* context,
                                                                 IssueDocumentDialog dialog);

} // namespace tepali
