/*
 * Builds the entries of the operations log. Each factory fills a JSON object with the details of
 * one action, then hands it to the constructor together with fixed action and entity codes. The
 * constructor takes its arguments by value and moves them into place, and refuses details that are
 * not an object. Optional facts are left out of the details instead of being written as null, so a
 * reader has to test whether the key is there.
 */
#include "tepali_core/events/audit.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {

AuditEntry::AuditEntry(QString id, QString action, QString entity, std::optional<QString> entityId,
                       std::optional<QString> workerId, Json details, QDateTime at)
    : m_id(std::move(id))
    , m_action(std::move(action))
    , m_entity(std::move(entity))
    , m_entityId(std::move(entityId))
    , m_workerId(std::move(workerId))
    , m_details(std::move(details))
    , m_at(std::move(at)) {
    // Tests the member, because the parameter was already moved from. Throwing here means no entry
    // with an array, a scalar or null as details can exist; the factories start from
    // Json::object() and so pass.
    if (!m_details.is_object()) {
        throw InvalidArgumentError(QStringLiteral("Los detalles de una auditoría deben ser un objeto"),
                                   QStringLiteral("details"), dumpJson(m_details));
    }
}

AuditEntry AuditEntry::receiptReprinted(QString id, QDateTime at, QString receiptId,
                                        const QString& receiptNumber, Money total, QString workerId,
                                        const std::optional<QString>& authorizedBy) {
    Json details = Json::object();
    details["recibo"] = receiptNumber;
    // Stored as an integer count of cents, so 45.50 is written as 4550 and no rounding can occur.
    details["total_cents"] = total.cents();
    // Compared before workerId is moved into the entry below. With worker "w1", an authoriser "w2"
    // is recorded, while "w1" or none adds no key.
    if (authorizedBy && *authorizedBy != workerId) {
        details["autorizado_por"] = *authorizedBy;
    }
    return AuditEntry(std::move(id), QStringLiteral("recibo.reimprimir"), QStringLiteral("receipts"),
                      std::move(receiptId), std::move(workerId), std::move(details), std::move(at));
}

AuditEntry AuditEntry::drawerOpened(QString id, QDateTime at, std::optional<QString> sessionId,
                                    QString workerId, const QString& printerName) {
    Json details = Json::object();
    details["impresora"] = printerName;
    // The key appears only when true; with a session, its id in the entry says the same. The test
    // must come before sessionId is moved away.
    if (!sessionId) {
        details["sin_caja"] = true;
    }
    return AuditEntry(std::move(id), QStringLiteral("gaveta.abrir"), QStringLiteral("cash_sessions"),
                      std::move(sessionId), std::move(workerId), std::move(details), std::move(at));
}

// Records neither a worker nor an entity id, so the entry tells at which prompt the failure
// happened and its count, but not whose PIN was tried.
AuditEntry AuditEntry::pinFailed(QString id, QDateTime at, PinPrompt prompt, int attempt) {
    Json details = Json::object();
    details["pantalla"] = codeOf(prompt);
    details["intento"] = attempt;
    return AuditEntry(std::move(id), QStringLiteral("pin.fallido"), QStringLiteral("workers"), std::nullopt,
                      std::nullopt, std::move(details), std::move(at));
}

AuditEntry AuditEntry::pinLocked(QString id, QDateTime at, PinPrompt prompt, qint64 seconds) {
    Json details = Json::object();
    details["pantalla"] = codeOf(prompt);
    details["segundos"] = seconds;
    return AuditEntry(std::move(id), QStringLiteral("pin.bloqueado"), QStringLiteral("workers"), std::nullopt,
                      std::nullopt, std::move(details), std::move(at));
}

// The entry concerns the ticket, so the QR order's id goes into the details. A rejection does the
// reverse: its entity is the QR order itself and no ticket is mentioned.
AuditEntry AuditEntry::qrOrderAccepted(QString id, QDateTime at, QString ticketId, QString workerId,
                                       const QString& qrOrderId, const QString& tableLabel, Money total) {
    Json details = Json::object();
    details["pedido_qr"] = qrOrderId;
    details["mesa"] = tableLabel;
    details["total_cents"] = total.cents();
    return AuditEntry(std::move(id), QStringLiteral("pedido_qr.aceptar"), QStringLiteral("tickets"),
                      std::move(ticketId), std::move(workerId), std::move(details), std::move(at));
}

AuditEntry AuditEntry::qrOrderRejected(QString id, QDateTime at, QString qrOrderId, QString workerId,
                                       const QString& tableLabel, const QString& reason, Money total) {
    Json details = Json::object();
    details["mesa"] = tableLabel;
    details["motivo"] = reason;
    details["total_cents"] = total.cents();
    return AuditEntry(std::move(id), QStringLiteral("pedido_qr.rechazar"), QStringLiteral("qr_orders"),
                      std::move(qrOrderId), std::move(workerId), std::move(details), std::move(at));
}

AuditEntry AuditEntry::deliveryRegistered(QString id, QDateTime at, QString ticketId, QString workerId,
                                          const QString& orderNumber, const QString& orderId,
                                          Money receiptTotal, const std::optional<QString>& paymentCode) {
    Json details = Json::object();
    details["pedido"] = orderNumber;
    details["pedido_id"] = orderId;
    details["total_cents"] = receiptTotal.cents();
    // An order without a payment code gets no "pago" key, which keeps it distinct from one with an
    // empty code.
    if (paymentCode) {
        details["pago"] = *paymentCode;
    }
    return AuditEntry(std::move(id), QStringLiteral("delivery.registrado"), QStringLiteral("tickets"),
                      std::move(ticketId), std::move(workerId), std::move(details), std::move(at));
}

// The entity is the delivery order, whereas a registered delivery is filed under its ticket and
// keeps the order's id in "pedido_id".
AuditEntry AuditEntry::deliveryRejected(QString id, QDateTime at, QString orderId, QString workerId,
                                        const QString& orderNumber, const QString& reason, Money total) {
    Json details = Json::object();
    details["pedido"] = orderNumber;
    details["motivo"] = reason;
    details["total_cents"] = total.cents();
    return AuditEntry(std::move(id), QStringLiteral("delivery.rechazado"), QStringLiteral("delivery_orders"),
                      std::move(orderId), std::move(workerId), std::move(details), std::move(at));
}

} // namespace tepali
