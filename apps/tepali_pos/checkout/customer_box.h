#pragma once

#include <functional>

#include <QWidget>

#include "apps/tepali_pos/checkout/parts/checkout_box.h"
#include "tepali_core/invoicing/customer.h"

class QAbstractButton;

namespace tepali {

class ElidedLabel;

/// The chosen customer of a document: name, document and address, with the buttons "Cambiar
/// cliente" ("cambiar-cliente") and "Quitar cliente" ("quitar-cliente"). Made once, empty; each
/// customer is shown in place with `setCustomer`.
class CustomerBox : public CheckoutBox {
    Q_OBJECT
public:
    explicit CustomerBox(QWidget* parent = nullptr);

    /// Shows `customer` in the same labels, each on one line.
    void setCustomer(const CustomerSnapshot& customer);

Q_SIGNALS:
    void editAsked();
    void removeAsked();

private:
    ElidedLabel* m_name;
    ElidedLabel* m_detail;
};

/// The outlined button that adds the customer of a document, keyed `key`; its text is
/// `addCustomerText` of the document's kind.
QAbstractButton* addCustomerButton(bool factura, const QString& key, std::function<void()> onClick);
/// "Cliente con RUC" for a factura, "Agregar cliente" otherwise.
QString addCustomerText(bool factura);

} // namespace tepali
