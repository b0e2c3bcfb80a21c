#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/cash/payment.h"

namespace tepali {

/// The business's payment methods as mirrored ("payment_methods" rows, in stored order): the backend id
/// that payments and refunds are written with, and the method a stored payment or refund reads as.
class PaymentMethodRows {
public:
    explicit PaymentMethodRows(QList<Json> rows);

    /// The "id" of the first active row of the method's code, else of the last row of that code. Raises
    /// "El método de pago «name» no está configurado en este negocio" when that is not a text.
    QString idOf(const PaymentMethod& method) const;

    /// The mirrored method of the row's "payment_method_id", else the method of its device-only keys,
    /// else the method "desconocido", "Método eliminado", kind other.
    PaymentMethod methodOf(const Json& row) const;

    /// The last mirrored row whose "id" is this text; null when none.
    Json rowWithId(const QString& id) const;

private:
    QList<Json> m_rows;
    QHash<QString, Json> m_lastById;
};

} // namespace tepali
