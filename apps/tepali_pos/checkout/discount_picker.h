#pragma once

#include <optional>

#include <QList>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/money.h"
#include "tepali_core/sale/discount.h"

class QWidget;

namespace tepali {

/// The dialog "Descuento": one option per discount with what it takes off `total`; answers the
/// tapped discount, or none when the dialog is dismissed.
QCoro::Task<std::optional<Discount>> pickDiscount(QWidget* context, QList<Discount> discounts, Money total);

} // namespace tepali
