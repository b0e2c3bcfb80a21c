#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/cash/payment.h"

class QWidget;

namespace tepali {

/// What the question says: the payments that go, each by its method and amount, then what to do
/// with the money they stand for, which is already in the drawer or the business's account: the
/// cash goes back to the customer (its sum named when there are several), a payment of any other
/// method goes back by the same means. `taken` is never empty. An amount's "S/" is joined to its
/// figures by a no-break space, so that a wrapped question never splits an amount.
QString dropPaymentsQuestion(const QList<Payment>& taken);

/// Asks before the payment sheet drops the payments it took (`dropPaymentsQuestion`), then
/// "Cancelar" and `confirmWords`, which say what the cashier asked for ("Cerrar y borrar"). Answers
/// true only for that button: "Cancelar", Enter, Escape and a tap outside keep the payments, since
/// the money they stand for is already taken.
QCoro::Task<bool> askDropPayments(QWidget* context, QList<Payment> taken, QString confirmWords);

} // namespace tepali
