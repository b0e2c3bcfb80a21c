#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/cash/cash_signature.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// The sales or refunds of one payment method, by its display name.
struct CashReportLine {
    QString name;
    Money amount;

    bool operator==(const CashReportLine&) const = default;
};

/// A cash-in or cash-out movement with the name of the worker who made it.
struct CashReportMovement {
    CashMovementKind kind;
    Money amount;
    /// May be empty.
    QString reason;
    QString workerName;
    std::optional<QDateTime> at;

    bool operator==(const CashReportMovement&) const = default;
};

/// A refund paid from this drawer for a receipt sold in an earlier session.
struct CashReportRefund {
    /// The receipt's number, or "Recibo".
    QString receipt;
    /// The payment method's display name.
    QString method;
    Money amount;
    bool isCash;
    std::optional<QDateTime> at;

    bool operator==(const CashReportRefund&) const = default;
};

/// What the cash screens show and the close report prints about one cash session. Read-only; the
/// figures are computed on demand.
class CashReport {
public:
    struct Fields {
        /// Empty when the history gives none.
        QString id{};
        /// Still open when the report was made: a partial report.
        bool isOpen = true;
        QString openedByName{};
        QDateTime openedAt{};
        std::optional<QString> closedByName{};
        std::optional<QDateTime> closedAt{};
        Money openingCash{};
        Money cashSales{};
        /// Sales of every other method, one line per method.
        QList<CashReportLine> salesLines{};
        /// Every refund paid in cash from this drawer, those for earlier sessions' receipts included.
        Money cashRefunds{};
        QList<CashReportLine> refundLines{};
        QList<CashReportMovement> movements{};
        std::optional<Money> countedCash{};
        /// Receipts issued in the session, voided ones included.
        int receipts = 0;
        int voidedReceipts = 0;
        bool hasLateSales = false;
        std::optional<CashSignature> closingSignature{};
        QList<CashReportRefund> previousRefunds{};

        bool operator==(const Fields&) const = default;
    };

    using Naming = std::function<QString(const QString&)>;

    explicit CashReport(Fields fields);

    /// The report of this device's session; `methodName` names a payment method code and `workerName`
    /// a worker id (the model's lookups); the receipt counts come from the caller.
    static CashReport fromSession(const CashSession& session, const Naming& methodName, int receipts,
                                  int voidedReceipts, const Naming& workerName);

    /// One session of the backend's cash history; never fails on content.
    static CashReport fromJson(const Json& object);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    bool isOpen() const { return m.isOpen; }
    const QString& openedByName() const { return m.openedByName; }
    const QDateTime& openedAt() const { return m.openedAt; }
    const std::optional<QString>& closedByName() const { return m.closedByName; }
    const std::optional<QDateTime>& closedAt() const { return m.closedAt; }
    Money openingCash() const { return m.openingCash; }
    Money cashSales() const { return m.cashSales; }
    const QList<CashReportLine>& salesLines() const { return m.salesLines; }
    Money cashRefunds() const { return m.cashRefunds; }
    const QList<CashReportLine>& refundLines() const { return m.refundLines; }
    const QList<CashReportMovement>& movements() const { return m.movements; }
    const std::optional<Money>& countedCash() const { return m.countedCash; }
    int receipts() const { return m.receipts; }
    int voidedReceipts() const { return m.voidedReceipts; }
    bool hasLateSales() const { return m.hasLateSales; }
    const std::optional<CashSignature>& closingSignature() const { return m.closingSignature; }
    const QList<CashReportRefund>& previousRefunds() const { return m.previousRefunds; }

    /// Cash put in by hand.
    Money inflows() const;
    /// Cash taken out by hand.
    Money outflows() const;
    /// Opening cash + cash sales + inflows − outflows − cash refunds.
    Money expectedCash() const;
    /// Counted − expected; none while nothing was counted.
    std::optional<Money> difference() const;
    Money totalSales() const;
    Money totalRefunds() const;
    Money netSales() const;
    Money previousRefundsTotal() const;
    Money previousCashRefunds() const;
    /// Cash given back for this session's own receipts.
    Money ownCashRefunds() const;
    /// The refund lines less the earlier receipts' refunds of the same method; lines left at zero or
    /// below are dropped.
    QList<CashReportLine> ownOtherRefunds() const;
    /// "12", or "12 · 1 anulado", "12 · 3 anulados".
    QString receiptsLabel() const;

    /// "Cuadra", "Faltan S/ 2.00" or "Sobran S/ 0.01".
    static QString differenceLabel(Money amount);

    bool operator==(const CashReport&) const = default;

private:
    Fields m;
};

/// One page of the backend's cash history, newest first as the backend sends it.
struct CashHistoryPage {
    QList<CashReport> sessions;
    /// An older page exists.
    bool hasMore = false;

    /// "sessions" (object elements only) and "has_more" (only the value true); anything else is an
    /// empty last page.
    static CashHistoryPage fromJson(const Json& object);

    bool operator==(const CashHistoryPage&) const = default;
};

} // namespace tepali
