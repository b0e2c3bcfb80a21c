/*
 * Builds each refusal as a complete Spanish sentence, either from a fixed literal or by joining
 * one to a person's name or a document kind. Nothing is added later: `describePosError` shows the
 * message of a `PosActionException` without a prefix, so a change of wording here is what the
 * worker reads.
 */
#include "apps/tepali_pos/data/context/pos_refusals.h"

namespace tepali::refusals {

QString takeOrders() {
    return QStringLiteral("Tu rol no permite tomar pedidos");
}

QString moveTables() {
    return QStringLiteral("Tu rol no permite mover mesas");
}

QString answerOrders() {
    return QStringLiteral("Tu rol no permite responder pedidos");
}

QString attendOrders() {
    return QStringLiteral("Tu rol no permite atender pedidos");
}

QString loadOrderForCharging() {
    return QStringLiteral("Tu rol no permite cobrar: pide a caja que cargue el pedido");
}

// The name opens the sentence, so "Ana" gives "Ana no tiene permiso para anular". The literal
// brings its own leading space, and an empty name would leave the text starting with it.
QString voidNotAllowed(const QString& authoriserName) {
    return authoriserName + QStringLiteral(" no tiene permiso para anular");
}

// Unlike `charge`, this text also tells the worker whom to ask, so the two are not
// interchangeable.
QString chargeTicket() {
    return QStringLiteral("Tu rol no permite cobrar. Pide a caja que cobre esta cuenta.");
}

QString discountNotAllowed(const QString& authoriserName) {
    return authoriserName + QStringLiteral(" no tiene permiso para aplicar descuentos");
}

QString charge() {
    return QStringLiteral("Tu rol no permite cobrar");
}

QString usePaymentAlerts() {
    return QStringLiteral("Tu rol no permite usar las alertas de pago");
}

QString reprintNotAllowed(const QString& authoriserName) {
    return authoriserName + QStringLiteral(" no puede reimprimir recibos");
}

QString issueDocuments() {
    return QStringLiteral("Tu rol no permite emitir comprobantes");
}

QString registerCustomers() {
    return QStringLiteral("Tu rol no permite registrar clientes");
}

QString openDrawer() {
    return QStringLiteral("Tu rol no permite abrir la gaveta");
}

QString openCash() {
    return QStringLiteral("Tu rol no permite abrir la caja");
}

QString closeCash() {
    return QStringLiteral("Tu rol no permite cerrar la caja");
}

QString cashMovements() {
    return QStringLiteral("Tu rol no permite registrar movimientos de caja");
}

QString cashAccess() {
    return QStringLiteral("Tu rol no tiene acceso a la caja");
}

QString configurePrinters() {
    return QStringLiteral("Tu rol no permite configurar impresoras");
}

QString stockNotAllowed(const QString& workerName) {
    return workerName + QStringLiteral(" no tiene permiso para cambiar el stock");
}

QString changeAvailability() {
    return QStringLiteral("Tu rol no permite cambiar la disponibilidad de los productos");
}

QString unlinkNotAllowed(const QString& administratorName) {
    return administratorName + QStringLiteral(" no tiene permiso para desvincular este equipo");
}

// Only factura is tested for, so `saleNote` would also read "El negocio no emite boletas". A kind
// that needs its own word needs its own branch here.
QString documentNotIssued(SaleDocumentKind kind) {
    return QStringLiteral("El negocio no emite ") +
           (kind == SaleDocumentKind::factura ? QStringLiteral("facturas") : QStringLiteral("boletas"));
}

} // namespace tepali::refusals
