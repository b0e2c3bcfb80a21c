#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/cash/amounts_by_code.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_signature.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/payment.h"

namespace tepali {

/// A cash session is open until its counted close; it never reopens.
enum class CashSessionStatus { open, closed };

template <> struct EnumTable<CashSessionStatus> {
    static constexpr std::array entries{
        CodedEntry<CashSessionStatus>{CashSessionStatus::open, "open"},
        CodedEntry<CashSessionStatus>{CashSessionStatus::closed, "closed"},
    };
};

/// One run of the cash drawer, from the opening cash to the counted close. Immutable: every operation
/// returns a new session, and an operation the state forbids changes nothing.
class CashSession {
public:
    struct Fields {
        QString id{};
        Money openingCash{};
        QString openedBy{};
        QDateTime openedAt{};
        CashSessionStatus status = CashSessionStatus::open;
        /// The amounts of every cash payment.
        Money cashSales{};
        /// The amounts of every other payment, per payment method code.
        AmountsByCode otherSales{};
        QList<CashMovement> movements{};
        QList<Refund> refunds{};
        std::optional<Money> countedCash{};
        std::optional<QString> closedBy{};
        std::optional<QDateTime> closedAt{};
        std::optional<CashSignature> closingSignature{};
        /// Sales charged without connection reached the server after the close.
        bool hasLateSales = false;

        bool operator==(const Fields&) const = default;
    };

    /// Takes the fields as they are.
    explicit CashSession(Fields fields);

    /// A new open session; a negative opening amount is refused ("El monto inicial no puede ser negativo").
    static CashSession open(const QString& id, Money openingCash, const QString& openedBy,
                            const QDateTime& openedAt);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    Money openingCash() const { return m.openingCash; }
    const QString& openedBy() const { return m.openedBy; }
    const QDateTime& openedAt() const { return m.openedAt; }
    CashSessionStatus status() const { return m.status; }
    bool isOpen() const { return m.status == CashSessionStatus::open; }
    Money cashSales() const { return m.cashSales; }
    const AmountsByCode& otherSales() const { return m.otherSales; }
    const QList<CashMovement>& movements() const { return m.movements; }
    const QList<Refund>& refunds() const { return m.refunds; }
    const std::optional<Money>& countedCash() const { return m.countedCash; }
    const std::optional<QString>& closedBy() const { return m.closedBy; }
    const std::optional<QDateTime>& closedAt() const { return m.closedAt; }
    const std::optional<CashSignature>& closingSignature() const { return m.closingSignature; }
    bool hasLateSales() const { return m.hasLateSales; }

    /// Appends a cash-in or cash-out movement; refused once closed.
    CashSession addMovement(const CashMovement& movement) const;
    /// Counts one sale payment by its amount (never the cash handed over): cash into `cashSales`, other
    /// methods per code into `otherSales`; refused once closed.
    CashSession recordPayment(const Payment& payment) const;
    /// Appends money given back from this drawer; refused once closed.
    CashSession recordRefund(const Refund& refund) const;
    /// Closes with the counted cash; refused when already closed, then for a negative count.
    CashSession close(Money countedCash, const QString& closedBy, const QDateTime& closedAt,
                      const std::optional<CashSignature>& signature) const;

    /// Cash put in by hand.
    Money inflows() const;
    /// Cash taken out by hand.
    Money outflows() const;
    /// Refunds paid in cash, those of earlier sessions' receipts included.
    Money cashRefunds() const;
    /// Refunds of other methods, per payment method code in order of first appearance.
    AmountsByCode otherRefunds() const;
    /// Refunds of receipts sold in another session, in recorded order.
    QList<Refund> previousRefunds() const;
    /// Opening cash plus cash sales and inflows, minus outflows and cash refunds.
    Money expectedCash() const;
    /// Counted minus expected cash; positive means more cash than expected. None while nothing is counted.
    std::optional<Money> difference() const;

    bool operator==(const CashSession&) const = default;

private:
    Money movementsOf(CashMovementKind kind) const;

    Fields m;
};

} // namespace tepali
