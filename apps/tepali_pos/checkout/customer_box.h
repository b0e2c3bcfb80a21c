#pragma once

#include <QWidget>

#include "apps/tepali_pos/common/checkout_parts.h"
#include "tepali_core/invoicing/customer.h"

class QLabel;

namespace tepali {

/// The chosen customer of a document: name, document and address, with the buttons "Cambiar
/// cliente" ("cambiar-cliente") and "Quitar cliente" ("quitar-cliente"). Made once, empty; each
/// customer is shown in place with `setCustomer`.
class CustomerBox : public CheckoutBox {
    Q_OBJECT
public:
    explicit CustomerBox(QWidget* parent = nullptr);

    /// Shows `customer` in the same labels.
    void setCustomer(const CustomerSnapshot& customer);

Q_SIGNALS:
    void editAsked();
    void removeAsked();

private:
    QLabel* m_name;
    QLabel* m_detail;
};

} // namespace tepali
