/*
 * Turns a point-of-sale event into the list of rows to store for it. writesFor picks the writes
 * overload for the event's type, and that overload combines builders such as _ticket, _item and
 * _receipt, which each make one RecordWrite. A RecordWrite holds the row, some facts repeated
 * outside it, and for some entities local extras that payload() merges in. The functions only
 * return values; what they share is the business id, device id, method lookup and clock given at
 * construction. Several builders draw new ids, so the writes for one event should be built once
 * and reused.
 */
#include "tepali_data/operations/operation_rows.h"

#include <algorithm>
#include <utility>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/sale/service_mode.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/kitchen/kitchen_order_store.h"

namespace tepali {
namespace {

// An absent time and an invalid QDateTime both become JSON null, so no unusable date text reaches
// a row.
Json timeOrNull(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? Json(OperationRows::timestamp(*time)) : Json();
}

Json centsOrNull(const std::optional<Money>& amount) {
    return amount ? Json(amount->cents()) : Json();
}

Json textList(const QStringList& texts) {
    // Has to start as an array: a default Json is null, so an empty list of texts would otherwise
    // come out as null and not as [].
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text);
    }
    return list;
}

// These keys go into localExtras, so the row holds just the method's id while payload() also
// carries its code, name and kind.
void addMethodKeys(Json& extras, const PaymentMethod& method) {
    extras["local_method_code"] = method.code();
    extras["local_method_name"] = method.name();
    extras["local_method_kind"] = codeOf(method.kind());
}

} // namespace

// Lays the extras over a copy of the row, so an extra with the same key as a row field wins in the
// result, and row itself stays unchanged. receiptFrom and refundFrom look for local_ keys that the
// bare row does not have, so they need this merged form to get them back.
Json RecordWrite::payload() const {
    Json payload = row;
    for (const auto& [key, value] : localExtras.items()) {
        payload[key] = value;
    }
    return payload;
}

// clock must not be null, since orNow dereferences it without a check. methodId is called for each
// payment and refund to fill payment_method_id.
OperationRows::OperationRows(QString businessId, QString deviceId, MethodId methodId,
                             std::shared_ptr<const Clock> clock)
    : m_businessId(std::move(businessId))
    , m_deviceId(std::move(deviceId))
    , m_methodId(std::move(methodId))
    , m_clock(std::move(clock)) {}

QString OperationRows::timestamp(const QDateTime& time) {
    return isoUtcText(time);
}

QDateTime OperationRows::orNow(const std::optional<QDateTime>& time) const {
    return time && time->isValid() ? *time : m_clock->now();
}

// The lambda resolves writes by the event's static type, so a new alternative in PosEvent does not
// compile until it has a matching overload. storedLinks is handed to all of them, but only the one
// for TicketTablesChanged reads it; there it must hold the ticket's saved table links.
QList<RecordWrite> OperationRows::writesFor(const PosEvent& event, const QList<Json>& storedLinks) const {
    return std::visit([&](const auto& kind) { return writes(kind, storedLinks); }, event);
}

// time is only a fallback for a ticket with no openedAt: one opened at 12:00 and written again at
// 14:00 keeps 12:00 in created_at. cashSessionId goes into the RecordWrite but not into the row,
// and paid_at is null unless the caller passes paidAt, as _sale does.
RecordWrite OperationRows::_ticket(const Ticket& ticket, const QDateTime& time,
                                   const std::optional<QString>& cashSessionId,
                                   const std::optional<QDateTime>& paidAt) const {
    // openedBy is dereferenced below, so a ticket without it is refused first. ticketFrom can
    // produce such a ticket, because it reads opened_by as optional; _item and itemFrom stand in
    // the same relation over added_by.
    if (!ticket.openedBy()) {
        throw InvalidArgumentError(QStringLiteral("El ticket %1 no tiene quién lo abrió").arg(ticket.id()),
                                   QStringLiteral("ticket"), ticket.id());
    }
    const QDateTime createdAt = ticket.openedAt().value_or(time);
    const Json row{
        {"id", ticket.id()},
        {"business_id", m_businessId},
        {"device_id", ticket.deviceId().value_or(m_deviceId)},
        {"mode", codeOf(ticket.mode())},
        {"status", codeOf(ticket.status())},
        {"order_number", textOrNull(ticket.orderNumber())},
        {"opened_by", *ticket.openedBy()},
        {"needs_review", ticket.needsReview()},
        {"void_reason", textOrNull(ticket.voidReason())},
        {"voided_by", textOrNull(ticket.voidedBy())},
        {"voided_at", timeOrNull(ticket.voidedAt())},
        {"paid_at", timeOrNull(paidAt)},
        {"created_at", timestamp(createdAt)},
    };
    return RecordWrite{.entity = QStringLiteral("tickets"),
                       .row = row,
                       .createdAt = createdAt,
                       .ticketId = ticket.id(),
                       .cashSessionId = cashSessionId,
                       .state = codeOf(ticket.status())};
}

// Used for newly sent items and for voided ones. created_at comes from sentAt whenever there is
// one, so an item sent at 12:00 and voided at 13:00 still carries 12:00.
RecordWrite OperationRows::_item(const TicketItem& item, const QString& ticketId,
                                 const QDateTime& time) const {
    if (!item.addedBy()) {
        throw InvalidArgumentError(QStringLiteral("El ítem %1 no tiene quién lo agregó").arg(item.name()),
                                   QStringLiteral("item"), item.id());
    }
    Json options = Json::array();
    for (const SelectedOption& option : item.selections()) {
        options.push_back(option.toJson());
    }
    const QDateTime createdAt = item.sentAt().value_or(time);
    const Json row{
        {"id", item.id()},
        {"business_id", m_businessId},
        {"ticket_id", ticketId},
        {"product_id", item.productId()},
        {"product_name", item.name()},
        {"unit_price_cents", item.unitPrice().cents()},
        {"quantity", item.quantity()},
        {"options", options},
        {"note", textOrNull(item.note())},
        {"status", codeOf(item.status())},
        {"void_reason", textOrNull(item.voidReason())},
        {"voided_by", textOrNull(item.voidedBy())},
        {"voided_at", timeOrNull(item.voidedAt())},
        {"added_by", *item.addedBy()},
        {"created_at", timestamp(createdAt)},
    };
    return RecordWrite{
        .entity = QStringLiteral("ticket_items"), .row = row, .createdAt = createdAt, .ticketId = ticketId};
}

// Gives each table a link with a new id, so it suits only a ticket with no stored links; callers
// guard it with neverSaved. On a saved ticket it would add a second active link per table. Later
// changes go through _tableLinks.
QList<RecordWrite> OperationRows::_tables(const Ticket& ticket, const QDateTime& time) const {
    QList<RecordWrite> links;
    for (const QString& tableId : ticket.tableIds()) {
        links.append(_link(ticket.id(), newUuidV7(), tableId, true, time));
    }
    return links;
}

RecordWrite OperationRows::_link(const QString& ticketId, const QString& linkId, const QString& tableId,
                                 bool active, const QDateTime& createdAt) const {
    const Json row{
        {"id", linkId},          {"business_id", m_businessId},
        {"ticket_id", ticketId}, {"table_id", tableId},
        {"active", active},      {"created_at", timestamp(createdAt)},
    };
    return RecordWrite{
        .entity = QStringLiteral("ticket_tables"), .row = row, .createdAt = createdAt, .ticketId = ticketId};
}

// Compares the ticket's tables with its stored links and writes just the differences. With tables
// A, C, D and stored links A active, B active, C inactive, it writes B as inactive and C as active
// under their old ids, D as a new link, and nothing for A. A link that is no longer needed is
// marked inactive, not removed.
QList<RecordWrite> OperationRows::_tableLinks(const Ticket& ticket, const QList<Json>& storedLinks,
                                              const QDateTime& time) const {
    QList<RecordWrite> writes;
    QHash<QString, Json> linkOfTable;
    for (const Json& link : storedLinks) {
        const auto tableId = link.find("table_id");
        const auto id = link.find("id");
        // A link without a text id or table_id cannot be matched or rewritten. If its table is
        // still on the ticket and has no other link, the second loop creates a new one.
        if (tableId == link.end() || !tableId->is_string() || id == link.end() || !id->is_string()) {
            continue;
        }
        const QString table = tableId->get<QString>();
        linkOfTable.insert(table, link);
        // An absent or null active counts as on; only an explicit false means off. The second loop
        // applies the same rule, so a link lacking the key is not written again for a table the
        // ticket still has.
        const bool active = link.value("active", Json()) != Json(false);
        if (active && !ticket.tableIds().contains(table)) {
            writes.append(_link(ticket.id(), id->get<QString>(), table, false,
                                _dateOrNull(link, "created_at").value_or(time)));
        }
    }
    for (const QString& table : ticket.tableIds()) {
        const auto remembered = linkOfTable.constFind(table);
        if (remembered == linkOfTable.constEnd()) {
            writes.append(_link(ticket.id(), newUuidV7(), table, true, time));
        } else if (remembered->value("active", Json()) == Json(false)) {
            writes.append(_link(ticket.id(), remembered->at("id").get<QString>(), table, true,
                                _dateOrNull(*remembered, "created_at").value_or(time)));
        }
    }
    return writes;
}

// Each call draws a new id, so building the same sale twice gives payment rows with different ids.
// The worker and the date are taken from the receipt, so all payments of one sale share them.
RecordWrite OperationRows::_payment(const ClosedSale& sale, const Payment& payment) const {
    const Receipt& receipt = sale.receipt();
    // The amount handed over is kept only for cash. For other methods null is written even if the
    // payment has one, and paymentFrom reads that back as none.
    const bool keepsReceived = payment.method().isCash() && payment.received();
    const Json row{
        {"id", newUuidV7()},
        {"business_id", m_businessId},
        {"ticket_id", sale.ticket().id()},
        {"cash_session_id", sale.sessionId()},
        {"payment_method_id", m_methodId(payment.method())},
        {"amount_cents", payment.amount().cents()},
        {"received_cents", keepsReceived ? centsOrNull(payment.received()) : Json()},
        {"worker_id", receipt.workerId()},
        {"charged_offline", true},
        {"created_at", timestamp(receipt.createdAt())},
    };
    RecordWrite write{.entity = QStringLiteral("payments"),
                      .row = row,
                      .createdAt = receipt.createdAt(),
                      .ticketId = sale.ticket().id(),
                      .cashSessionId = sale.sessionId()};
    addMethodKeys(write.localExtras, payment.method());
    return write;
}

// Serves both a new sale and a void. cash_session_id is the session of the sale in either case,
// and void_cash_session_id is added only when voidSessionId is given. A sale made in session A and
// voided in session B therefore carries A and B.
RecordWrite OperationRows::_receipt(const ClosedSale& sale,
                                    const std::optional<QString>& voidSessionId) const {
    const Receipt& receipt = sale.receipt();
    const std::optional<AppliedDiscount>& discount = receipt.discount();
    Json row{
        {"id", receipt.id()},
        {"business_id", m_businessId},
        {"ticket_id", receipt.ticketId()},
        {"device_id", receipt.deviceId().value_or(m_deviceId)},
        {"cash_session_id", sale.sessionId()},
        {"series", receipt.number().series()},
        {"seq", receipt.number().sequence()},
        {"total_cents", receipt.total().cents()},
        {"discount_id", discount ? Json(discount->discountId()) : Json()},
        {"discount_cents", discount ? discount->amount().cents() : 0},
        {"discount_by", discount ? Json(discount->authorizedBy()) : Json()},
        {"status", codeOf(receipt.status())},
        {"void_reason", textOrNull(receipt.voidReason())},
        {"voided_by", textOrNull(receipt.voidedBy())},
        {"voided_at", timeOrNull(receipt.voidedAt())},
        {"issued_by", receipt.workerId()},
        {"issued_at", timestamp(receipt.createdAt())},
        {"created_at", timestamp(receipt.createdAt())},
        {"sale_document", codeOf(receipt.saleDocument())},
        {"customer", receipt.customer() ? receipt.customer()->toJson() : Json()},
        {"fiscal_void_mode", receipt.fiscalVoidMode() ? Json(codeOf(*receipt.fiscalVoidMode())) : Json()},
    };
    if (voidSessionId) {
        row["void_cash_session_id"] = *voidSessionId;
    }
    RecordWrite write{.entity = QStringLiteral("receipts"),
                      .row = row,
                      .createdAt = receipt.createdAt(),
                      .ticketId = receipt.ticketId(),
                      .cashSessionId = sale.sessionId(),
                      .state = codeOf(receipt.status())};
    // The name travels only as an extra; when it is absent, receiptFrom falls back to "Descuento".
    if (discount) {
        write.localExtras["local_discount_name"] = discount->name();
    }
    return write;
}

// cashSessionId is the session that pays the money back. When a receipt is voided in a later
// session, it differs from the session of the sale.
RecordWrite OperationRows::_refund(const Refund& refund, const QString& cashSessionId) const {
    const Json row{
        {"id", refund.id()},
        {"business_id", m_businessId},
        {"device_id", m_deviceId},
        {"receipt_id", refund.receiptId()},
        {"ticket_id", refund.ticketId()},
        {"cash_session_id", cashSessionId},
        {"payment_method_id", m_methodId(refund.method())},
        {"amount_cents", refund.amount().cents()},
        {"reason", refund.reason()},
        {"worker_id", refund.workerId()},
        {"authorized_by", refund.authorizedBy()},
        {"created_at", timestamp(refund.at())},
    };
    RecordWrite write{.entity = QStringLiteral("refunds"),
                      .row = row,
                      .createdAt = refund.at(),
                      .ticketId = refund.ticketId(),
                      .cashSessionId = cashSessionId};
    addMethodKeys(write.localExtras, refund.method());
    if (refund.previousSessionId()) {
        write.localExtras["local_previous_session_id"] = *refund.previousSessionId();
    }
    if (refund.receiptNumber()) {
        write.localExtras["local_receipt_number"] = *refund.receiptNumber();
    }
    return write;
}

RecordWrite OperationRows::_session(const CashSession& session) const {
    // sessionFrom compares with the exact word "closed" and takes anything else as open, so the
    // two have to change together.
    const QString status = session.isOpen() ? QStringLiteral("open") : QStringLiteral("closed");
    const Json row{
        {"id", session.id()},
        {"business_id", m_businessId},
        {"opened_by", session.openedBy()},
        {"opened_at", timestamp(session.openedAt())},
        {"opening_cents", session.openingCash().cents()},
        {"status", status},
        {"closed_by", textOrNull(session.closedBy())},
        {"closed_at", timeOrNull(session.closedAt())},
        {"counted_cents", centsOrNull(session.countedCash())},
        {"has_late_sales", session.hasLateSales()},
        {"closing_signature", session.closingSignature() ? session.closingSignature()->toJson() : Json()},
        {"created_at", timestamp(session.openedAt())},
    };
    return RecordWrite{.entity = QStringLiteral("cash_sessions"),
                       .row = row,
                       .createdAt = session.openedAt(),
                       .cashSessionId = session.id(),
                       .state = status};
}

RecordWrite OperationRows::_movement(const CashSession& session, const CashMovement& movement) const {
    // orNow covers a movement read from a row without a date. The result is used for both the row
    // and the RecordWrite, so the two agree even when the clock supplies the time.
    const QDateTime createdAt = orNow(movement.at());
    const Json row{
        {"id", movement.id()},
        {"business_id", m_businessId},
        {"cash_session_id", session.id()},
        {"kind", codeOf(movement.kind())},
        {"amount_cents", movement.amount().cents()},
        {"reason", movement.reason()},
        {"worker_id", movement.workerId()},
        {"created_at", timestamp(createdAt)},
    };
    return RecordWrite{.entity = QStringLiteral("cash_movements"),
                       .row = row,
                       .createdAt = createdAt,
                       .cashSessionId = session.id()};
}

// Without an id a new one is drawn, so only a caller that passes one gets the same entry id on a
// second build. The device is m_deviceId, even when the ticket or receipt concerned names another.
RecordWrite OperationRows::_audit(const QString& action, const QString& entity,
                                  const std::optional<QString>& entityId,
                                  const std::optional<QString>& workerId, const QDateTime& at, Json details,
                                  const std::optional<QString>& id) const {
    const Json row{
        {"id", id.value_or(newUuidV7())},
        {"business_id", m_businessId},
        {"action", action},
        {"entity", entity},
        {"entity_id", textOrNull(entityId)},
        {"worker_id", textOrNull(workerId)},
        {"device_id", m_deviceId},
        {"details", std::move(details)},
        {"created_at", timestamp(at)},
    };
    return RecordWrite{.entity = QStringLiteral("audit_log"), .row = row, .createdAt = at};
}

RecordWrite OperationRows::_kitchen(const KitchenOrder& order) const {
    return RecordWrite{.entity = KitchenOrderStore::entity,
                       .row = KitchenOrderStore::rowOf(order, m_businessId),
                       .createdAt = order.sentAt(),
                       .ticketId = order.ticketId(),
                       .kitchenOrder = order};
}

// The receipt's creation time serves the whole sale: it is the ticket's paid_at, the date of the
// discount audit, and the fallback date for the ticket and its items. Table links are written only
// when the ticket was not stored before.
QList<RecordWrite> OperationRows::_sale(const ClosedSale& sale, const QList<TicketItem>& sentItems,
                                        bool neverSaved,
                                        const std::optional<KitchenOrder>& kitchenOrder) const {
    const Ticket& ticket = sale.ticket();
    const Receipt& receipt = sale.receipt();
    const QDateTime time = receipt.createdAt();
    QList<RecordWrite> writes{_ticket(ticket, time, sale.sessionId(), time)};
    for (const TicketItem& sent : sentItems) {
        // Writes the version of the item found in the sale's ticket, so the row agrees with the
        // ticket stored beside it. The copy from sentItems is used only if the ticket has no line
        // with that id.
        const auto line = std::find_if(ticket.items().cbegin(), ticket.items().cend(),
                                       [&](const TicketItem& item) { return item.id() == sent.id(); });
        writes.append(_item(line != ticket.items().cend() ? *line : sent, ticket.id(), time));
    }
    if (neverSaved) {
        writes.append(_tables(ticket, time));
    }
    for (const Payment& payment : sale.payments()) {
        writes.append(_payment(sale, payment));
    }
    writes.append(_receipt(sale));
    if (const auto& discount = receipt.discount()) {
        const Json details{
            {"recibo", receipt.number().format()},
            {"descuento_id", discount->discountId()},
            {"descuento", discount->name()},
            {"subtotal_cents", receipt.subtotal().cents()},
            {"monto_cents", discount->amount().cents()},
            {"autorizado_por", discount->authorizedBy()},
        };
        writes.append(_audit(QStringLiteral("descuento.aplicar"), QStringLiteral("receipts"), receipt.id(),
                             receipt.workerId(), time, details));
    }
    if (kitchenOrder) {
        writes.append(_kitchen(*kitchenOrder));
    }
    return writes;
}

// Only the items in sentItems are written, not every line of the ticket. Table links are created
// on the first save alone; afterwards the TicketTablesChanged overload keeps them up to date.
QList<RecordWrite> OperationRows::writes(const TicketSaved& event, const QList<Json>&) const {
    const Ticket& ticket = event.ticket();
    QList<RecordWrite> writes{_ticket(ticket, event.at())};
    for (const TicketItem& item : event.sentItems()) {
        writes.append(_item(item, ticket.id(), event.at()));
    }
    if (event.neverSaved()) {
        writes.append(_tables(ticket, event.at()));
    }
    if (event.kitchenOrder()) {
        writes.append(_kitchen(*event.kitchenOrder()));
    }
    return writes;
}

// No ticket row is written, because that row has no table field: the change lives in the links.
QList<RecordWrite> OperationRows::writes(const TicketTablesChanged& event,
                                         const QList<Json>& storedLinks) const {
    const Ticket& ticket = event.ticket();
    QList<RecordWrite> writes = _tableLinks(ticket, storedLinks, event.at());
    for (const KitchenOrder& order : event.kitchenOrders()) {
        writes.append(_kitchen(order));
    }
    // Sorted on a copy, so the audit lists the same earlier tables in the same order however the
    // event holds them. The new tables under "a" keep the ticket's order.
    QStringList previous(event.previousTableIds().cbegin(), event.previousTableIds().cend());
    previous.sort();
    const Json details{
        {"pedido", textOrNull(ticket.orderNumber())},
        {"de", textList(previous)},
        {"a", textList(ticket.tableIds())},
    };
    writes.append(_audit(event.isJoin() ? QStringLiteral("mesa.unir") : QStringLiteral("mesa.mover"),
                         QStringLiteral("tickets"), ticket.id(), event.workerId(), event.at(), details));
    return writes;
}

// Writes the item but not its ticket. The audit entry can name two people: event.workerId() as the
// worker, and the item's voidedBy as the one who authorized it.
QList<RecordWrite> OperationRows::writes(const ItemVoided& event, const QList<Json>&) const {
    const Ticket& ticket = event.ticket();
    const TicketItem& item = event.item();
    QList<RecordWrite> writes{_item(item, ticket.id(), event.at())};
    for (const KitchenOrder& order : event.kitchenOrders()) {
        writes.append(_kitchen(order));
    }
    const Json details{
        {"cuenta_id", ticket.id()},
        {"pedido", textOrNull(ticket.orderNumber())},
        {"producto", item.name()},
        {"cantidad", item.quantity()},
        {"monto_cents", item.originalTotal().cents()},
        {"motivo", textOrNull(item.voidReason())},
        {"autorizado_por", textOrNull(item.voidedBy())},
    };
    writes.append(_audit(QStringLiteral("producto.anular"), QStringLiteral("ticket_items"), item.id(),
                         event.workerId(), event.at(), details));
    return writes;
}

QList<RecordWrite> OperationRows::writes(const TicketVoided& event, const QList<Json>&) const {
    const Ticket& ticket = event.ticket();
    QList<RecordWrite> writes;
    Money voidedAmount;
    for (const TicketItem& item : event.voidedItems()) {
        writes.append(_item(item, ticket.id(), event.at()));
        // Adds unit total times quantity for each item: 3 at 1200 cents and 1 at 500 give 4100.
        // The sum covers the items in the event, not every line of the ticket.
        voidedAmount = voidedAmount + item.unitTotal() * item.quantity();
    }
    writes.append(_ticket(ticket, event.at()));
    for (const KitchenOrder& order : event.kitchenOrders()) {
        writes.append(_kitchen(order));
    }
    // An event that names an item gives origen "producto" and that item's id in producto_id;
    // otherwise origen is "cuenta" and the id is null.
    const Json details{
        {"origen", event.itemId() ? "producto" : "cuenta"},
        {"producto_id", textOrNull(event.itemId())},
        {"pedido", textOrNull(ticket.orderNumber())},
        {"mesas", textList(ticket.tableIds())},
        {"monto_cents", voidedAmount.cents()},
        {"motivo", textOrNull(ticket.voidReason())},
        {"autorizado_por", textOrNull(ticket.voidedBy())},
    };
    writes.append(_audit(QStringLiteral("cuenta.anular"), QStringLiteral("tickets"), ticket.id(),
                         event.workerId(), event.at(), details));
    return writes;
}

QList<RecordWrite> OperationRows::writes(const SaleClosed& event, const QList<Json>&) const {
    return _sale(event.sale(), event.sentItems(), event.neverSaved(), event.kitchenOrder());
}

// Keeps two sessions apart: the refunds are booked to the event's session, while the receipt stays
// with the session of its sale. The audit entry names both, as caja_devolucion and caja_recibo.
QList<RecordWrite> OperationRows::writes(const ReceiptVoided& event, const QList<Json>&) const {
    const ClosedSale& sale = event.sale();
    const Receipt& receipt = sale.receipt();
    const QString& payingSession = event.session().id();
    QList<RecordWrite> writes{_receipt(sale, payingSession)};
    Json refunds = Json::array();
    for (const Refund& refund : event.refunds()) {
        writes.append(_refund(refund, payingSession));
        refunds.push_back(Json{{"metodo", refund.method().code()}, {"monto_cents", refund.amount().cents()}});
    }
    Json details{
        {"recibo", receipt.number().format()},        {"total_cents", receipt.total().cents()},
        {"motivo", textOrNull(receipt.voidReason())}, {"autorizado_por", textOrNull(receipt.voidedBy())},
        {"caja_devolucion", payingSession},           {"caja_recibo", sale.sessionId()},
    };
    // caja_anterior is present only when true, so whoever reads the entry has to take a missing
    // key as false.
    if (event.fromPreviousSession()) {
        details["caja_anterior"] = true;
    }
    if (event.previousSessionOpenedAt()) {
        details["caja_recibo_abierta"] = timestamp(*event.previousSessionOpenedAt());
    }
    details["devoluciones"] = refunds;
    // Dated by the void and not by the sale; the clock steps in only if the receipt has no valid
    // voidedAt.
    writes.append(_audit(QStringLiteral("recibo.anular"), QStringLiteral("receipts"), receipt.id(),
                         event.workerId(), orNow(receipt.voidedAt()), details));
    return writes;
}

QList<RecordWrite> OperationRows::writes(const CashOpened& event, const QList<Json>&) const {
    const CashSession& session = event.session();
    return {_session(session), _audit(QStringLiteral("caja.abrir"), QStringLiteral("cash_sessions"),
                                      session.id(), session.openedBy(), session.openedAt(),
                                      Json{{"apertura_cents", session.openingCash().cents()}})};
}

QList<RecordWrite> OperationRows::writes(const CashMovementAdded& event, const QList<Json>&) const {
    const CashMovement& movement = event.movement();
    const Json details{
        {"caja_id", event.session().id()},
        {"tipo", codeOf(movement.kind())},
        {"monto_cents", movement.amount().cents()},
        {"motivo", movement.reason()},
    };
    // The entry points at the movement by id, and the session it belongs to appears only in the
    // details, as caja_id.
    return {_movement(event.session(), movement),
            _audit(QStringLiteral("caja.movimiento"), QStringLiteral("cash_movements"), movement.id(),
                   movement.workerId(), orNow(movement.at()), details)};
}

QList<RecordWrite> OperationRows::writes(const CashClosed& event, const QList<Json>&) const {
    const CashSession& session = event.session();
    // Expected cash and difference are taken from the session and not worked out again here.
    // Without a counted amount contado_cents is null, which differs from a count of 0.
    const Json details{
        {"esperado_cents", session.expectedCash().cents()},
        {"contado_cents", centsOrNull(session.countedCash())},
        {"diferencia_cents", centsOrNull(session.difference())},
    };
    return {_session(session), _audit(QStringLiteral("caja.cerrar"), QStringLiteral("cash_sessions"),
                                      session.id(), session.closedBy(), orNow(session.closedAt()), details)};
}

// The audit entry is the whole event here, so no other row is written. Passing on the entry's own
// id means that building the writes twice gives the same id, unlike the entries the other
// overloads make.
QList<RecordWrite> OperationRows::writes(const Audited& event, const QList<Json>&) const {
    const AuditEntry& entry = event.entry();
    return {_audit(entry.action(), entry.entity(), entry.entityId(), entry.workerId(), entry.at(),
                   entry.details(), entry.id())};
}

} // namespace tepali
