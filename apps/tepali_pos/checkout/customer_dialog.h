#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "apps/tepali_pos/common/pos_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tepali {

class ProgressRing;

/// What the customer dialog is opened with.
struct CustomerDialog {
    /// The document the customer is for: the boleta or the factura.
    SaleDocumentKind kind;
    CustomerLookup lookupCustomer;
    /// The customer already chosen, to edit.
    std::optional<CustomerSnapshot> current;
};

/// The customer of a boleta or factura: the document type and number (checked, and looked up for a
/// DNI or RUC), the name, the address and the e-mail. Closes with the snapshot through `chosen`, or
/// rejected.
class CustomerDialogState : public PosDialog {
    Q_OBJECT
public:
    CustomerDialogState(CustomerDialog dialog, QWidget* context);

    /// The customer confirmed; none until then.
    const std::optional<CustomerSnapshot>& outcome() const { return m_chosen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _factura() const { return m_dialog.kind == SaleDocumentKind::factura; }
    /// A DNI or RUC is looked up; other documents are only typed.
    bool _searches() const;
    void _buildSearchButton();
    QList<CustomerDocType> _types() const;
    void _changeState(const std::function<void()>& change);
    void _rebuild();
    void _chooseType(CustomerDocType type);
    void _onNumberChanged(const QString& text);
    QCoro::Task<> _search();
    void _confirm();

    CustomerDialog m_dialog;
    CustomerDocType m_type;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_email;
    bool m_searching = false;
    std::optional<QString> m_info;
    std::optional<QString> m_warning;
    std::optional<QString> m_error;
    std::optional<CustomerSnapshot> m_chosen;

    QList<QPushButton*> m_typeChips;
    QLabel* m_numberLabel;
    QLabel* m_nameLabel;
    QPushButton* m_searchButton;
    QWidget* m_searchIcon;
    ProgressRing* m_searchRing;
    QLabel* m_infoLabel;
    QLabel* m_warningLabel;
    QLabel* m_errorLabel;
};

/// Opens the customer dialog over `context` and answers the customer, or none when it was cancelled.
QCoro::Task<std::optional<CustomerSnapshot>> askCustomer(QWidget* context, CustomerDialog dialog);

} // namespace tepali
