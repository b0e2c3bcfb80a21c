/*
 * Turns a cash session, or its JSON history, into one report and works out its totals. fromSession
 * and fromJson fill the same fields, with cash held as a single sum and other methods as named
 * lines; the totals are computed from these on each call. The JSON reading is lenient, using
 * defaults for missing or mistyped values. Refunds of receipts sold in earlier sessions are listed
 * apart but also count in the refund totals, so the methods for the session's own refunds subtract
 * them.
 */
#include "tepali_core/cash/cash_report.h"

#include <cmath>
#include <limits>
#include <utility>

#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

/// A whole number as the history gives it: integers unchanged, other numbers rounded half away from
/// zero, numeric texts parsed; 0 for anything else.
qint64 wholeAmountOf(const Json* value) {
    if (value == nullptr) {
        return 0;
    }
    if (value->is_number_integer()) {
        return wholeNumber(*value).value_or(0);
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The range is checked first because llround has no defined result for a value that does
        // not fit. 1250.5 gives 1251 and -1250.5 gives -1251.
        return std::isfinite(number) && std::fabs(number) < 9.2e18 ? qint64(std::llround(number)) : 0;
    }
    if (value->is_string()) {
        bool ok = false;
        // Only whole texts parse: " 1250 " gives 1250, but "12.5" gives 0, although the number
        // 12.5 would round to 13.
        const qint64 number = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    return 0;
}

qint64 wholeAt(const Json& object, std::string_view key) {
    return wholeAmountOf(presentField(object, key));
}

/// A count kept in an int: a whole number that is negative or beyond an int reads as 0.
int countAt(const Json& object, std::string_view key) {
    constexpr WholeRange kCounts{0, std::numeric_limits<int>::max()};
    const qint64 count = wholeAt(object, key);
    // Checked on the 64-bit value before narrowing, so 2147483648 reads as 0 instead of wrapping
    // to a negative count.
    return kCounts.contains(count) ? int(count) : 0;
}

// Copies the objects and skips other elements. A missing key or a value that is not a list gives
// an empty list, so callers loop without checking.
QList<Json> objectsAt(const Json& object, std::string_view key) {
    QList<Json> objects;
    const Json* list = presentField(object, key);
    if (list != nullptr && list->is_array()) {
        for (const Json& element : *list) {
            if (element.is_object()) {
                objects.append(element);
            }
        }
    }
    return objects;
}

// Falls back from the name to the code, then to "Otro", so that a line always has a label.
QString methodNameOf(const Json& object) {
    return lenientTrimmed(object, "name")
        .value_or(lenientTrimmed(object, "code").value_or(QStringLiteral("Otro")));
}

bool isCashKind(const Json& object) {
    // A missing or different kind is not cash, so its amount becomes a line of its own.
    return exactText(object, "kind") == u"cash";
}

/// Reads "sales" or "refunds": cash objects add to the cash total, the others become lines.
void readAmounts(const Json& object, std::string_view key, Money& cash, QList<CashReportLine>& lines) {
    for (const Json& entry : objectsAt(object, key)) {
        // An entry without readable céntimos counts as zero, yet still adds a line when it is not
        // cash.
        const Money amount(wholeAt(entry, "cents"));
        if (isCashKind(entry)) {
            cash = cash + amount;
        } else {
            lines.append({methodNameOf(entry), amount});
        }
    }
}

// Keeps one line per code in the order of the sums; two codes with the same name stay separate
// lines.
QList<CashReportLine> namedLines(const AmountsByCode& amounts, const CashReport::Naming& methodName) {
    QList<CashReportLine> lines;
    for (const auto& [code, amount] : amounts.entries()) {
        lines.append({methodName(code), amount});
    }
    return lines;
}

// The callable picks each item's amount and returns zero to leave an item out, which lets one loop
// serve both full and filtered totals.
template <typename Item, typename Amount> Money sumOf(const QList<Item>& items, Amount amountOf) {
    Money total;
    for (const Item& item : items) {
        total = total + amountOf(item);
    }
    return total;
}

} // namespace

CashReport::CashReport(Fields fields)
    : m(std::move(fields)) {}

CashReport CashReport::fromSession(const CashSession& session, const Naming& methodName, int receipts,
                                   int voidedReceipts, const Naming& workerName) {
    Fields fields;
    fields.id = session.id();
    fields.isOpen = session.isOpen();
    fields.openedByName = workerName(session.openedBy());
    fields.openedAt = session.openedAt();
    // Without a closing worker the name stays absent; the optional is dereferenced only inside
    // this check.
    if (session.closedBy()) {
        fields.closedByName = workerName(*session.closedBy());
    }
    fields.closedAt = session.closedAt();
    fields.openingCash = session.openingCash();
    fields.cashSales = session.cashSales();
    fields.salesLines = namedLines(session.otherSales(), methodName);
    fields.cashRefunds = session.cashRefunds();
    fields.refundLines = namedLines(session.otherRefunds(), methodName);
    for (const CashMovement& movement : session.movements()) {
        fields.movements.append({movement.kind(), movement.amount(), movement.reason(),
                                 workerName(movement.workerId()), movement.at()});
    }
    fields.countedCash = session.countedCash();
    fields.receipts = receipts;
    fields.voidedReceipts = voidedReceipts;
    fields.hasLateSales = session.hasLateSales();
    fields.closingSignature = session.closingSignature();
    for (const Refund& refund : session.previousRefunds()) {
        fields.previousRefunds.append({refund.receiptNumber().value_or(QStringLiteral("Recibo")),
                                       methodName(refund.method().code()), refund.amount(),
                                       refund.method().isCash(), refund.at()});
    }
    return CashReport(std::move(fields));
}

CashReport CashReport::fromJson(const Json& object) {
    Fields fields;
    fields.id = lenientTrimmed(object, "id").value_or(QString());
    // Only the exact text "closed" closes the report; a missing status reads as open.
    fields.isOpen = exactText(object, "status") != u"closed";
    fields.openedByName = lenientTrimmed(object, "opened_by_name").value_or(QStringLiteral("Trabajador"));
    // An unreadable opening time becomes the Unix epoch, whereas an unreadable closing time stays
    // absent.
    fields.openedAt = lenientTime(object, "opened_at").value_or(QDateTime::fromMSecsSinceEpoch(0));
    fields.closedByName = lenientTrimmed(object, "closed_by_name");
    fields.closedAt = lenientTime(object, "closed_at");
    fields.openingCash = Money(wholeAt(object, "opening_cents"));
    readAmounts(object, "sales", fields.cashSales, fields.salesLines);
    readAmounts(object, "refunds", fields.cashRefunds, fields.refundLines);
    for (const Json& movement : objectsAt(object, "movements")) {
        // Any kind other than "in" is taken as cash out and so lowers the expected cash.
        fields.movements.append(
            {exactText(movement, "kind") == u"in" ? CashMovementKind::cashIn : CashMovementKind::cashOut,
             Money(wholeAt(movement, "amount_cents")), lenientTrimmed(movement, "reason").value_or(QString()),
             lenientTrimmed(movement, "worker_name").value_or(QStringLiteral("Trabajador")),
             lenientTime(movement, "created_at")});
    }
    // Absence matters here: without a count there is no difference to show, while a count of zero
    // is compared with the expected cash.
    if (const Json* counted = presentField(object, "counted_cents")) {
        fields.countedCash = Money(wholeAmountOf(counted));
    }
    fields.receipts = countAt(object, "receipts");
    fields.voidedReceipts = countAt(object, "voided_receipts");
    // Comparing with true makes a missing flag read as false.
    fields.hasLateSales = optionalBool(object, "has_late_sales") == true;
    if (const Json* signature = presentField(object, "closing_signature")) {
        fields.closingSignature = CashSignature::fromJson(*signature);
    }
    for (const Json& refund : objectsAt(object, "previous_refunds")) {
        fields.previousRefunds.append({lenientTrimmed(refund, "receipt").value_or(QStringLiteral("Recibo")),
                                       methodNameOf(refund), Money(wholeAt(refund, "cents")),
                                       isCashKind(refund), lenientTime(refund, "created_at")});
    }
    return CashReport(std::move(fields));
}

Money CashReport::inflows() const {
    return sumOf(m.movements, [](const CashReportMovement& movement) {
        return movement.kind == CashMovementKind::cashIn ? movement.amount : Money::zero;
    });
}

Money CashReport::outflows() const {
    return sumOf(m.movements, [](const CashReportMovement& movement) {
        return movement.kind == CashMovementKind::cashIn ? Money::zero : movement.amount;
    });
}

Money CashReport::expectedCash() const {
    // With 10000 céntimos at opening, 5000 of cash sales, 2000 put in, 1000 taken out and 500
    // refunded, the drawer should hold 15500. Sales and refunds by other methods never enter,
    // since they do not touch the drawer.
    return m.openingCash + m.cashSales + inflows() - outflows() - m.cashRefunds;
}

std::optional<Money> CashReport::difference() const {
    // Negative when cash is missing: 15000 counted against 15500 expected gives -500.
    return m.countedCash ? std::optional<Money>(*m.countedCash - expectedCash()) : std::nullopt;
}

Money CashReport::totalSales() const {
    return m.cashSales + sumOf(m.salesLines, [](const CashReportLine& line) { return line.amount; });
}

Money CashReport::totalRefunds() const {
    return m.cashRefunds + sumOf(m.refundLines, [](const CashReportLine& line) { return line.amount; });
}

Money CashReport::netSales() const {
    return totalSales() - totalRefunds();
}

Money CashReport::previousRefundsTotal() const {
    return sumOf(m.previousRefunds, [](const CashReportRefund& refund) { return refund.amount; });
}

Money CashReport::previousCashRefunds() const {
    return sumOf(m.previousRefunds,
                 [](const CashReportRefund& refund) { return refund.isCash ? refund.amount : Money::zero; });
}

Money CashReport::ownCashRefunds() const {
    // Of 500 céntimos refunded in cash, 200 for earlier receipts leave 300 for this session's own.
    return m.cashRefunds - previousCashRefunds();
}

QList<CashReportLine> CashReport::ownOtherRefunds() const {
    QList<CashReportLine> lines;
    for (const CashReportLine& line : m.refundLines) {
        // Matches by displayed name because report lines carry no code, so both lists must be
        // named the same way. Cash refunds are left out, having no line here.
        const Money earlier = sumOf(m.previousRefunds, [&line](const CashReportRefund& refund) {
            return !refund.isCash && refund.method == line.name ? refund.amount : Money::zero;
        });
        const Money own = line.amount - earlier;
        // A line of 3000 with 1000 refunded for earlier receipts stays as 2000; one fully covered
        // by them is dropped.
        if (own > Money::zero) {
            lines.append({line.name, own});
        }
    }
    return lines;
}

QString CashReport::receiptsLabel() const {
    const QString count = QString::number(m.receipts);
    // Gives "12" without voids, "12 · 1 anulado" with one and "12 · 3 anulados" with three.
    if (m.voidedReceipts == 0) {
        return count;
    }
    return count + QStringLiteral(" · ") + QString::number(m.voidedReceipts) +
           (m.voidedReceipts == 1 ? QStringLiteral(" anulado") : QStringLiteral(" anulados"));
}

QString CashReport::differenceLabel(Money amount) {
    if (amount == Money::zero) {
        return QStringLiteral("Cuadra");
    }
    // The word carries the sign, so a shortage is negated before formatting: -500 reads "Faltan S/
    // 5.00".
    return amount < Money::zero ? QStringLiteral("Faltan ") + (-amount).format()
                                : QStringLiteral("Sobran ") + amount.format();
}

CashHistoryPage CashHistoryPage::fromJson(const Json& object) {
    CashHistoryPage page;
    // Elements that are not objects are skipped, so a page can hold fewer reports than the list
    // has elements.
    for (const Json& session : objectsAt(object, "sessions")) {
        page.sessions.append(CashReport::fromJson(session));
    }
    page.hasMore = optionalBool(object, "has_more") == true;
    return page;
}

} // namespace tepali
