/*
 * Rebuilds tickets, receipts, payments, refunds, cash movements and cash sessions from JSON rows
 * stored on the device, and collects electronic documents. The readers share small field
 * functions: _text, _int and _date refuse a row that lacks what they ask for, while _optionalText
 * and _dateOrNull can hand back nothing. The ticket and session readers also take child rows and
 * build the nested objects from them. Which method a payment or refund used is left to the
 * caller's methodOf. The keys match those OperationRows writes, so a key has to change on both
 * sides together.
 */
#include <algorithm>
#include <utility>

#include <QRegularExpression>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_data/operations/operation_rows.h"

namespace tepali {
namespace {

constexpr JsonRecord kStoredRow{"un registro guardado en el equipo", JsonErrorKind::format,
                                "Falta «%1» en %2", JsonErrorKind::type, "«%1» no es un texto en %2"};

// The pointer refers into row and is valid only while row lives unchanged. An absent key gives
// nullptr, but a key stored as null gives a pointer to that null, so callers have to test for the
// two cases separately.
const Json* find(const Json& row, std::string_view key) {
    if (!row.is_object()) {
        return nullptr;
    }
    const auto found = row.find(key);
    return found == row.end() ? nullptr : &*found;
}

/// A number with its fraction dropped, or a text of digits with an optional sign (no spaces).
std::optional<qint64> wholeOf(const Json& value) {
    if (value.is_string()) {
        static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?\d+$)"));
        const QString text = value.get<QString>();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        // Both tests count: the pattern turns away text with leading spaces, which toLongLong
        // would skip, and ok turns away digits that overflow 64 bits. "-15" passes both and gives
        // -15.
        if (pattern.match(text).hasMatch() && ok) {
            return number;
        }
        return std::nullopt;
    }
    return truncatedNumber(value);
}

/// A stored quantity beyond an int is refused like one that is not a number.
int quantityOf(const Json& row) {
    const qint64 quantity = OperationRows::_int(row, "quantity");
    // Checked before the cast: 3000000000 fits a qint64, but int() would turn it into a different
    // number.
    if (!kIntRange.contains(quantity)) {
        JsonFields(row, kStoredRow).missing("quantity");
    }
    return int(quantity);
}

} // namespace

QString OperationRows::_text(const Json& row, std::string_view key) {
    return JsonFields(row, kStoredRow).nonEmptyText(key);
}

qint64 OperationRows::_int(const Json& row, std::string_view key) {
    const JsonFields fields(row, kStoredRow);
    const Json* value = fields.find(key);
    const std::optional<qint64> number = value ? wholeOf(*value) : std::nullopt;
    // missing() must not return, because number is empty here and is dereferenced right after this
    // block. _date relies on the same thing.
    if (!number) {
        fields.missing(key);
    }
    return *number;
}

std::optional<QDateTime> OperationRows::_dateOrNull(const Json& row, std::string_view key) {
    return lenientTime(row, key);
}

QDateTime OperationRows::_date(const Json& row, std::string_view key) {
    const auto time = lenientTime(row, key);
    if (!time) {
        JsonFields(row, kStoredRow).missing(key);
    }
    return *time;
}

std::optional<QString> OperationRows::_optionalText(const Json& row, std::string_view key) {
    return JsonFields(row, kStoredRow).optionalText(key);
}

// Sorts its own copy, so the caller's list keeps its order. A row whose id is absent or not text
// gets an empty key and goes first, and rows with equal keys stay in the order given. Ids from
// newUuidV7 begin with a millisecond timestamp, so for them id order follows creation time.
QList<Json> OperationRows::_byId(QList<Json> rows) {
    const auto idOf = [](const Json& row) {
        const Json* id = find(row, "id");
        return id && id->is_string() ? id->get_ref<const std::string&>() : std::string();
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Json& a, const Json& b) { return idOf(a) < idOf(b); });
    return rows;
}

std::optional<QString> OperationRows::linkedTable(const Json& linkRow) {
    // Tested before table_id is read, so an inactive link is passed over even if its table_id is
    // missing.
    if (!isNotFalse(linkRow, "active")) {
        return std::nullopt;
    }
    return _text(linkRow, "table_id");
}

Ticket OperationRows::ticketFrom(const Json& row, const QList<Json>& itemRows, const QList<Json>& linkRows) {
    Ticket::Fields fields;
    fields.id = _text(row, "id");
    fields.mode = fromCode<ServiceMode>(_text(row, "mode"));
    fields.status = fromCode<TicketStatus>(_text(row, "status"));
    fields.orderNumber = _optionalText(row, "order_number");
    const Json* review = find(row, "needs_review");
    // Only a stored boolean true sets the flag; an absent key, null, 1 or "true" leave it false
    // and do not fail the row.
    fields.needsReview = review && review->is_boolean() && review->get<bool>();
    fields.openedBy = _optionalText(row, "opened_by");
    fields.openedAt = _dateOrNull(row, "created_at");
    fields.voidReason = _optionalText(row, "void_reason");
    fields.voidedBy = _optionalText(row, "voided_by");
    fields.voidedAt = _dateOrNull(row, "voided_at");
    fields.deviceId = _optionalText(row, "device_id");
    for (const Json& link : linkRows) {
        // Two active links to one table give a single entry, placed by the first: links to A, B, A
        // yield A, B.
        if (const auto table = linkedTable(link); table && !fields.tableIds.contains(*table)) {
            fields.tableIds.append(*table);
        }
    }
    for (const Json& item : _byId(itemRows)) {
        fields.items.append(itemFrom(item));
    }
    return Ticket(std::move(fields));
}

TicketItem OperationRows::itemFrom(const Json& row) {
    TicketItem::Fields fields;
    fields.id = _text(row, "id");
    fields.productId = _text(row, "product_id");
    fields.name = _text(row, "product_name");
    fields.unitPrice = Money(_int(row, "unit_price_cents"));
    fields.quantity = quantityOf(row);
    // An absent key and a stored null both mean no selections. Anything else must be a list of
    // objects, or the whole item is refused.
    if (const Json* options = find(row, "options"); options && !options->is_null()) {
        if (!options->is_array()) {
            throw JsonTypeError(
                QStringLiteral("«options» no es una lista en un registro guardado en el equipo"));
        }
        for (const Json& option : *options) {
            if (!option.is_object()) {
                throw JsonTypeError(QStringLiteral(
                    "Una opción elegida no es un objeto en un registro guardado en el equipo"));
            }
            fields.selections.append(SelectedOption::fromJson(option));
        }
    }
    fields.note = _optionalText(row, "note");
    fields.status = fromCode<ItemStatus>(_text(row, "status"));
    fields.addedBy = _optionalText(row, "added_by");
    fields.voidReason = _optionalText(row, "void_reason");
    fields.voidedBy = _optionalText(row, "voided_by");
    fields.voidedAt = _dateOrNull(row, "voided_at");
    // The reverse of _item, which writes sentAt into created_at, so an item that is read and saved
    // again keeps its first date.
    fields.sentAt = _dateOrNull(row, "created_at");
    return TicketItem(std::move(fields));
}

Receipt OperationRows::receiptFrom(const Json& row) {
    const Json* discountCents = find(row, "discount_cents");
    const qint64 discountAmount =
        !discountCents || discountCents->is_null() ? 0 : _int(row, "discount_cents");
    const Json* discountId = find(row, "discount_id");

    Receipt::Fields fields{.number = ReceiptNumber(_text(row, "series"), _int(row, "seq"))};
    fields.id = _text(row, "id");
    fields.ticketId = _text(row, "ticket_id");
    fields.total = Money(_int(row, "total_cents"));
    fields.workerId = _text(row, "issued_by");
    fields.createdAt = _date(row, "issued_at");
    fields.status = fromCode<ReceiptStatus>(_text(row, "status"));
    // A discount needs an amount above 0 and a text discount_id. _receipt writes 0 and null for a
    // sale without one, which leaves the field empty here. If discount_by is absent, the worker
    // who issued the receipt counts as the authorizer.
    if (discountAmount > 0 && discountId && discountId->is_string()) {
        const auto authorizedBy = _optionalText(row, "discount_by");
        fields.discount =
            AppliedDiscount(discountId->get<QString>(),
                            _optionalText(row, "local_discount_name").value_or(QStringLiteral("Descuento")),
                            Money(discountAmount), authorizedBy ? *authorizedBy : _text(row, "issued_by"));
    }
    fields.voidReason = _optionalText(row, "void_reason");
    fields.voidedBy = _optionalText(row, "voided_by");
    fields.voidedAt = _dateOrNull(row, "voided_at");
    fields.deviceId = _optionalText(row, "device_id");
    fields.saleDocument = saleDocumentKindFromCode(_optionalText(row, "sale_document"));
    // find gives nullptr only for an absent key, so the null that _receipt writes for "no
    // customer" is passed on to fromJson too.
    if (const Json* customer = find(row, "customer")) {
        fields.customer = CustomerSnapshot::fromJson(*customer);
    }
    if (const auto mode = _optionalText(row, "fiscal_void_mode")) {
        fields.fiscalVoidMode = tryFromCode<FiscalVoidMode>(*mode);
    }
    return Receipt(std::move(fields));
}

// A missing or null received_cents stays "no amount received", which is not the same as 0 cents.
// methodOf gets the whole row and so can look at any of its keys.
Payment OperationRows::paymentFrom(const Json& row, const MethodOf& methodOf) {
    const Json* received = find(row, "received_cents");
    return Payment(methodOf(row), Money(_int(row, "amount_cents")),
                   !received || received->is_null()
                       ? std::nullopt
                       : std::optional<Money>(Money(_int(row, "received_cents"))));
}

Refund OperationRows::refundFrom(const Json& row, const MethodOf& methodOf) {
    return Refund(Refund::Fields{.id = _text(row, "id"),
                                 .receiptId = _text(row, "receipt_id"),
                                 .ticketId = _text(row, "ticket_id"),
                                 .method = methodOf(row),
                                 .amount = Money(_int(row, "amount_cents")),
                                 .reason = _text(row, "reason"),
                                 .workerId = _text(row, "worker_id"),
                                 .authorizedBy = _text(row, "authorized_by"),
                                 .at = _date(row, "created_at"),
                                 .previousSessionId = _optionalText(row, "local_previous_session_id"),
                                 .receiptNumber = _optionalText(row, "local_receipt_number")});
}

// A movement without a readable date gets an invalid QDateTime instead of being refused; orNow
// later treats that as no time.
CashMovement OperationRows::movementFrom(const Json& row) {
    return CashMovement(_text(row, "id"), fromCode<CashMovementKind>(_text(row, "kind")),
                        Money(_int(row, "amount_cents")), _text(row, "reason"), _text(row, "worker_id"),
                        _dateOrNull(row, "created_at").value_or(QDateTime()));
}

// Replays the session: open it, add movements, then payments, then refunds, and close it last,
// once they are all in. Each step returns a new session, so a result that is not assigned back is
// lost.
CashSession OperationRows::sessionFrom(const Json& row, const MethodOf& methodOf,
                                       const QList<Json>& movementRows, const QList<Json>& paymentRows,
                                       const QList<Json>& refundRows) {
    CashSession session = CashSession::open(_text(row, "id"), Money(_int(row, "opening_cents")),
                                            _text(row, "opened_by"), _date(row, "opened_at"));
    for (const Json& movement : _byId(movementRows)) {
        session = session.addMovement(movementFrom(movement));
    }
    for (const Json& payment : _byId(paymentRows)) {
        session = session.recordPayment(paymentFrom(payment, methodOf));
    }
    for (const Json& refund : _byId(refundRows)) {
        session = session.recordRefund(refundFrom(refund, methodOf));
    }
    const Json* status = find(row, "status");
    // Any other status, even an absent one, leaves the session open. For a closed one,
    // counted_cents, closed_by and closed_at become required.
    if (status && *status == Json("closed")) {
        std::optional<CashSignature> signature;
        if (const Json* stored = find(row, "closing_signature")) {
            signature = CashSignature::fromJson(*stored);
        }
        session = session.close(Money(_int(row, "counted_cents")), _text(row, "closed_by"),
                                _date(row, "closed_at"), signature);
    }
    return session;
}

QList<ElectronicDocument> OperationRows::documentsFrom(const QList<Json>& rows) {
    QList<ElectronicDocument> documents;
    for (const Json& row : rows) {
        // A row for which fromRow gives nothing is skipped and does not stop the rest. The
        // documents come out oldest first, and equal times keep their row order.
        if (auto document = ElectronicDocument::fromRow(row)) {
            documents.append(std::move(*document));
        }
    }
    std::stable_sort(documents.begin(), documents.end(),
                     [](const ElectronicDocument& a, const ElectronicDocument& b) {
                         return a.createdAt() < b.createdAt();
                     });
    return documents;
}

} // namespace tepali
