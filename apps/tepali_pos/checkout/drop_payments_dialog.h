#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/money.h"

class QWidget;

namespace tepali {

/// Asks before the payment sheet drops the payments it took: "Se borrarán los pagos registrados: "
/// with their sum, then "Cancelar" and `confirmWords`, which say what the cashier asked for ("Cerrar
/// y borrar"). Answers true only for that button: "Cancelar", Enter, Escape and a tap outside keep
/// the payments, since the money they stand for is already in the drawer.
QCoro::Task<bool> askDropPayments(QWidget* context, Money paid, QString confirmWords);

} // namespace tepali
