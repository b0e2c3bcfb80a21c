#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/payment.h"

namespace tepali {

/// Cash put into the drawer or taken out of it by hand.
enum class CashMovementKind { cashIn, cashOut };

template <> struct EnumTable<CashMovementKind> {
    static constexpr std::array entries{
        CodedEntry<CashMovementKind>{CashMovementKind::cashIn, "in"},
        CodedEntry<CashMovementKind>{CashMovementKind::cashOut, "out"},
    };
    static constexpr const char* unknownCode = "Movimiento desconocido";
};

/// Money put into or taken out of the drawer by hand.
class CashMovement {
public:
    /// The reason is trimmed; an empty reason is refused ("El motivo es obligatorio"), then an amount of
    /// zero or less ("El monto debe ser mayor que cero").
    CashMovement(QString id, CashMovementKind kind, Money amount, const QString& reason, QString workerId,
                 QDateTime at);

    const QString& id() const { return m_id; }
    CashMovementKind kind() const { return m_kind; }
    Money amount() const { return m_amount; }
    const QString& reason() const { return m_reason; }
    /// Who registered it.
    const QString& workerId() const { return m_workerId; }
    const QDateTime& at() const { return m_at; }

    bool operator==(const CashMovement&) const = default;

private:
    QString m_id;
    CashMovementKind m_kind;
    Money m_amount;
    QString m_reason;
    QString m_workerId;
    QDateTime m_at;
};

/// Money given back for a voided receipt: one per payment method of the sale.
class Refund {
public:
    struct Fields {
        QString id{};
        /// The voided receipt and its ticket.
        QString receiptId{};
        QString ticketId{};
        /// Its kind decides whether the refund leaves the drawer as cash.
        PaymentMethod method{{}, {}, PaymentKind::other};
        Money amount{};
        QString reason{};
        /// The worker who voided.
        QString workerId{};
        /// The worker who authorised the void.
        QString authorizedBy{};
        QDateTime at{};
        /// The earlier cash session the receipt was sold in, when it is not the one paying the refund.
        std::optional<QString> previousSessionId{};
        /// The receipt's number as printed ("P01-000042").
        std::optional<QString> receiptNumber{};

        bool operator==(const Fields&) const = default;
    };

    /// Trims the reason; refuses an empty reason, then an amount of zero or less, as a movement does.
    explicit Refund(Fields fields);

    const QString& id() const { return m.id; }
    const QString& receiptId() const { return m.receiptId; }
    const QString& ticketId() const { return m.ticketId; }
    const PaymentMethod& method() const { return m.method; }
    Money amount() const { return m.amount; }
    const QString& reason() const { return m.reason; }
    const QString& workerId() const { return m.workerId; }
    const QString& authorizedBy() const { return m.authorizedBy; }
    const QDateTime& at() const { return m.at; }
    const std::optional<QString>& previousSessionId() const { return m.previousSessionId; }
    const std::optional<QString>& receiptNumber() const { return m.receiptNumber; }

    bool operator==(const Refund&) const = default;

private:
    Fields m;
};

} // namespace tepali
