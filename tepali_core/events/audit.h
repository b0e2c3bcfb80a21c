#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// Which PIN prompt a PIN was typed in, as audit details name it.
enum class PinPrompt { signIn, supervisor };

template <> struct EnumTable<PinPrompt> {
    using Entry = CodedEntry<PinPrompt>;
    static constexpr std::array entries{
        Entry{PinPrompt::signIn, "ingreso"},
        Entry{PinPrompt::supervisor, "supervisor"},
    };
};

/// A business action recorded in the operations log: a dotted Spanish action code, the record it
/// concerns, who did it, action-specific details and when.
class AuditEntry {
public:
    /// `details` must be a JSON object; its keys keep their order. The entry keeps its own copy.
    AuditEntry(QString id, QString action, QString entity, std::optional<QString> entityId,
               std::optional<QString> workerId, Json details, QDateTime at);

    /// UUID v7.
    const QString& id() const { return m_id; }
    /// Such as "gaveta.abrir".
    const QString& action() const { return m_action; }
    /// The record kind: "receipts", "tickets", ...
    const QString& entity() const { return m_entity; }
    const std::optional<QString>& entityId() const { return m_entityId; }
    /// None for actions without a signed-in worker.
    const std::optional<QString>& workerId() const { return m_workerId; }
    /// A JSON object with Spanish snake_case keys.
    const Json& details() const { return m_details; }
    const QDateTime& at() const { return m_at; }

    // The entries the point-of-sale model records on their own; amounts are whole céntimos.

    /// "recibo.reimprimir"; "autorizado_por" only when another worker authorised the reprint.
    static AuditEntry receiptReprinted(QString id, QDateTime at, QString receiptId,
                                       const QString& receiptNumber, Money total, QString workerId,
                                       const std::optional<QString>& authorizedBy);
    /// "gaveta.abrir"; without an open session the entry has no entity id and "sin_caja" true.
    static AuditEntry drawerOpened(QString id, QDateTime at, std::optional<QString> sessionId,
                                   QString workerId, const QString& printerName);
    /// "pin.fallido": `attempt` counts the consecutive failures including this one.
    static AuditEntry pinFailed(QString id, QDateTime at, PinPrompt prompt, int attempt);
    /// "pin.bloqueado", right after the failure that started a lock of `seconds`.
    static AuditEntry pinLocked(QString id, QDateTime at, PinPrompt prompt, qint64 seconds);
    static AuditEntry qrOrderAccepted(QString id, QDateTime at, QString ticketId, QString workerId,
                                      const QString& qrOrderId, const QString& tableLabel, Money total);
    static AuditEntry qrOrderRejected(QString id, QDateTime at, QString qrOrderId, QString workerId,
                                      const QString& tableLabel, const QString& reason, Money total);
    /// "delivery.registrado"; "pago" only when the order has a payment code.
    static AuditEntry deliveryRegistered(QString id, QDateTime at, QString ticketId, QString workerId,
                                         const QString& orderNumber, const QString& orderId,
                                         Money receiptTotal, const std::optional<QString>& paymentCode);
    static AuditEntry deliveryRejected(QString id, QDateTime at, QString orderId, QString workerId,
                                       const QString& orderNumber, const QString& reason, Money total);

    bool operator==(const AuditEntry&) const = default;

private:
    QString m_id;
    QString m_action;
    QString m_entity;
    std::optional<QString> m_entityId;
    std::optional<QString> m_workerId;
    Json m_details;
    QDateTime m_at;
};

} // namespace tepali
