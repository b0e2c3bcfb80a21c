/*
 * Rebuilds sessions, sales, refunds, open tickets and kitchen orders from the JSON payloads stored
 * in local_records. load() reads the working set in one transaction through readWorkingSet, then
 * fetches kitchen orders and merges them in, while previousSales() gathers receipts of other
 * sessions and groups them by session. Both fetch related rows in batches by ticket id, index them
 * with groupedBy and pass them to saleOf, which assembles one ClosedSale per receipt. They treat
 * bad records differently: a format error stops the load of the working set, but costs the earlier
 * sales only the receipt concerned.
 */
#include <algorithm>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/operations/operation_rows.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/payment_method_rows.h"
#include "tepali_data/operations/stored_payload.h"

namespace tepali {
namespace {

// These names are matched against the entity column, which tells the kinds of record apart inside
// the one local_records table.
const QString receipts = QStringLiteral("receipts");
const QString tickets = QStringLiteral("tickets");
const QString ticketItems = QStringLiteral("ticket_items");
const QString ticketTables = QStringLiteral("ticket_tables");
const QString payments = QStringLiteral("payments");
const QString refunds = QStringLiteral("refunds");
const QString documents = QStringLiteral("electronic_documents");
const QString sessions = QStringLiteral("cash_sessions");

/// How long the working set keeps kitchen orders of closed tickets.
constexpr qint64 recentKitchenSeconds = 12 * 3600;

/// Rows grouped by the text at `key`; rows without it are left out.
QHash<QString, QList<Json>> groupedBy(const QList<Json>& rows, const char* key) {
    // Rows keep their incoming order inside a group. Callers look groups up with value(), so a key
    // that has no rows yields an empty list rather than an error.
    QHash<QString, QList<Json>> groups;
    for (const Json& row : rows) {
        if (const auto value = exactText(row, key)) {
            groups[*value].append(row);
        }
    }
    return groups;
}

/// The "ticket_id" texts of the rows, each once, in order.
QStringList ticketIdsOf(const QList<Json>& rows) {
    QStringList ids;
    for (const Json& row : rows) {
        if (const auto id = exactText(row, "ticket_id"); id && !ids.contains(*id)) {
            ids.append(*id);
        }
    }
    return ids;
}

/// Notes an earlier sale left out of the list because one of its records does not read.
void leaveOut(const Json& receipt, const std::exception& error) {
    // noquote keeps Qt from putting quotation marks around the id and the reason, so the message
    // reads as one plain sentence.
    qCWarning(databaseLog).noquote() << "Left out the earlier sale of receipt"
                                     << exactText(receipt, "id").value_or(QStringLiteral("(no id)")) << "-"
                                     << failureReason(error);
}

void sortNewestFirst(QList<ClosedSale>& sales) {
    // The sort is stable, so sales charged at the same instant keep the order in which they were
    // appended.
    std::stable_sort(sales.begin(), sales.end(), [](const ClosedSale& a, const ClosedSale& b) {
        return a.receipt().createdAt() > b.receipt().createdAt();
    });
}

/// `ReceiptNumber::parse`, with no value for a text that does not parse.
std::optional<ReceiptNumber> tryParseReceipt(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Only the two parsing errors turn into an empty result; anything else thrown here still
    // reaches the caller. readWorkingSet counts on the empty result to fall back to the receipts
    // themselves.
    try {
        return ReceiptNumber::parse(*text);
    } catch (const FormatError&) {
        return std::nullopt;
    } catch (const InvalidArgumentError&) {
        return std::nullopt;
    }
}

/// Series, hyphen and the sequence padded to six digits; none without a text series and a number sequence.
std::optional<QString> receiptLabel(const Json& row) {
    const auto series = exactText(row, "series");
    const Json* seq = presentField(row, "seq");
    const auto sequence = seq != nullptr ? truncatedNumber(*seq) : std::nullopt;
    if (!series || !sequence) {
        return std::nullopt;
    }
    // Series B01 with sequence 42 gives B01-000042. Six is a minimum width, so a sequence of seven
    // digits is printed whole.
    return QStringLiteral("%1-%2").arg(*series).arg(*sequence, 6, 10, QChar(u'0'));
}

} // namespace

// Picks the session the working set is built around: the newest open one, or the newest of any
// state when none is open. An open session therefore wins over a closed one created after it.
std::optional<Json> OperationsStore::latestSession(Transaction& transaction) const {
    // The %1 is a slot in the SQL text for an extra condition, while the question marks are bound
    // values. The rowid settles ties between sessions with the same created_at.
    const QString newest = QStringLiteral("SELECT payload FROM local_records WHERE entity = ? AND "
                                          "business_id = ?%1 ORDER BY created_at DESC, rowid DESC "
                                          "LIMIT 1");
    auto row = transaction.selectFirst(newest.arg(QStringLiteral(" AND state = ?")),
                                       {sessions, m_businessId, QStringLiteral("open")});
    if (!row) {
        // The second try fills the slot with nothing, so it binds one value fewer than the first.
        // It is what brings back the last session after it was closed.
        row = transaction.selectFirst(newest.arg(QString()), {sessions, m_businessId});
    }
    if (!row) {
        return std::nullopt;
    }
    return storedPayload(row->text(QStringLiteral("payload")));
}

// Reads the refunds paid out of a session and marks those that pay back a sale of another session.
// The marks go on the rows in memory; nothing is written back here.
QList<Json> OperationsStore::sessionRefunds(Transaction& transaction, const QString& sessionId) const {
    QList<Json> paid = _records(transaction, refunds, sessionId);
    if (paid.isEmpty()) {
        return paid;
    }
    // Receipts are fetched by the ticket ids of the refunds and then matched by receipt id,
    // whatever session they were sold in.
    const QList<Json> receiptRows =
        _records(transaction, receipts, std::nullopt, std::nullopt, ticketIdsOf(paid));
    for (Json& refund : paid) {
        const auto receiptId = exactText(refund, "receipt_id");
        const auto receipt = std::find_if(receiptRows.cbegin(), receiptRows.cend(), [&](const Json& row) {
            // Two empty optionals compare equal, so without the first test a refund lacking a
            // receipt id would match a receipt row lacking an id.
            return receiptId && exactText(row, "id") == receiptId;
        });
        // When the receipt is not stored on this device the refund stays in the list, only without
        // the marks.
        if (receipt == receiptRows.cend()) {
            continue;
        }
        const auto soldIn = exactText(*receipt, "cash_session_id");
        // A refund paid in s1 for receipt B01-000042 sold in s0 gets s0 as its previous session
        // and that label as its receipt number. A refund within the same session gets neither.
        if (soldIn && *soldIn != sessionId) {
            refund["local_previous_session_id"] = *soldIn;
            if (const auto label = receiptLabel(*receipt)) {
                refund["local_receipt_number"] = *label;
            }
        }
    }
    return paid;
}

// Assembles one sale from rows the caller has already fetched, so it runs no queries of its own.
// It returns nothing when the receipt's ticket is not among the rows, and lets errors from
// unreadable rows through to the caller.
std::optional<ClosedSale> OperationsStore::saleOf(const Json& receiptRow, const QList<Json>& ticketRows,
                                                  const QHash<QString, QList<Json>>& itemsByTicket,
                                                  const QHash<QString, QList<Json>>& linksByTicket,
                                                  const QList<Json>& paymentRows,
                                                  const QHash<QString, QList<Json>>& refundsByReceipt,
                                                  const QHash<QString, QList<Json>>& documentsByReceipt,
                                                  const PaymentMethodRows& methods,
                                                  const QString& sessionId) const {
    const auto ticketId = exactText(receiptRow, "ticket_id");
    const auto ticketRow = std::find_if(ticketRows.cbegin(), ticketRows.cend(), [&](const Json& row) {
        // A match requires a ticket id, which is what allows the lines below to dereference
        // ticketId once the search has succeeded.
        return ticketId && exactText(row, "id") == ticketId;
    });
    if (ticketRow == ticketRows.cend()) {
        return std::nullopt;
    }
    // The lambda refers to methods instead of copying it, so it must not be kept beyond the life
    // of that object.
    const MethodOf methodOf = [&methods](const Json& row) { return methods.methodOf(row); };
    const Ticket ticket =
        OperationRows::ticketFrom(*ticketRow, itemsByTicket.value(*ticketId), linksByTicket.value(*ticketId));
    QList<Payment> salePayments;
    // The payment list may cover many tickets, since callers pass the payments of a whole session
    // or of a batch of tickets; only this ticket's rows are used.
    for (const Json& row : OperationRows::_byId(_where(paymentRows, "ticket_id", *ticketId))) {
        salePayments.append(OperationRows::paymentFrom(row, methodOf));
    }
    const Receipt receipt = OperationRows::receiptFrom(receiptRow);
    QList<Refund> saleRefunds;
    // Refunds and documents hang on the receipt id, whereas lines, tables and payments hang on the
    // ticket id. The maps passed in must be keyed accordingly.
    for (const Json& row : OperationRows::_byId(refundsByReceipt.value(receipt.id()))) {
        saleRefunds.append(OperationRows::refundFrom(row, methodOf));
    }
    return ClosedSale(sessionId, salePayments, receipt, ticket, saleRefunds,
                      OperationRows::documentsFrom(documentsByReceipt.value(receipt.id())));
}

// Reads everything but the kitchen orders, within the caller's transaction. The last receipt
// number is settled at the end because it depends on the sales loaded before. Without any session
// the session and sales stay empty, yet open tickets are still read.
OperationsSnapshot OperationsStore::readWorkingSet(Transaction& transaction) const {
    const PaymentMethodRows methods = methodRows(transaction);
    const MethodOf methodOf = [&methods](const Json& row) { return methods.methodOf(row); };
    OperationsSnapshot snapshot;
    snapshot.lastReceipt = tryParseReceipt(m_settings.readWithin(transaction, device_setting::lastReceipt));

    if (const std::optional<Json> sessionRow = latestSession(transaction)) {
        const QString sessionId = OperationRows::_text(*sessionRow, "id");
        // Read once and used twice: for the session itself and, ticket by ticket, for its sales.
        const QList<Json> paymentRows = _records(transaction, payments, sessionId);
        snapshot.session = OperationRows::sessionFrom(
            *sessionRow, methodOf, _records(transaction, QStringLiteral("cash_movements"), sessionId),
            paymentRows, sessionRefunds(transaction, sessionId));

        const QList<Json> receiptRows = _records(transaction, receipts, sessionId);
        QStringList saleTickets;
        for (const Json& receipt : receiptRows) {
            const QString ticketId = OperationRows::_text(receipt, "ticket_id");
            // Two receipts of one ticket must not put its id in the list twice.
            if (!saleTickets.contains(ticketId)) {
                saleTickets.append(ticketId);
            }
        }
        const QList<Json> ticketRows =
            _records(transaction, tickets, std::nullopt, std::nullopt, saleTickets);
        const auto itemsByTicket = groupedBy(
            _records(transaction, ticketItems, std::nullopt, std::nullopt, saleTickets), "ticket_id");
        const auto linksByTicket = groupedBy(
            _records(transaction, ticketTables, std::nullopt, std::nullopt, saleTickets), "ticket_id");
        // Refunds are looked up by ticket and not by session, so a refund paid out of a different
        // session still attaches to the sale it pays back.
        const auto refundsByReceipt =
            groupedBy(_records(transaction, refunds, std::nullopt, std::nullopt, saleTickets), "receipt_id");
        const auto documentsByReceipt = groupedBy(
            _records(transaction, documents, std::nullopt, std::nullopt, saleTickets), "receipt_id");
        for (const Json& receipt : receiptRows) {
            // A receipt whose ticket is not stored is dropped silently here, while an exception
            // from saleOf leaves this function and fails the load.
            if (auto sale = saleOf(receipt, ticketRows, itemsByTicket, linksByTicket, paymentRows,
                                   refundsByReceipt, documentsByReceipt, methods, sessionId)) {
                snapshot.sales.append(std::move(*sale));
            }
        }
        sortNewestFirst(snapshot.sales);
    }

    // Open tickets are selected by state alone, with no session filter, so tables left open across
    // sessions stay in the working set.
    const QList<Json> openRows = _records(transaction, tickets, std::nullopt, QStringLiteral("open"));
    // openIds runs parallel to openRows: the loop below pairs them by index, so one id must be
    // appended for each row, in the same order.
    QStringList openIds;
    for (const Json& row : openRows) {
        openIds.append(OperationRows::_text(row, "id"));
    }
    const auto itemsByTicket =
        groupedBy(_records(transaction, ticketItems, std::nullopt, std::nullopt, openIds), "ticket_id");
    const auto linksByTicket =
        groupedBy(_records(transaction, ticketTables, std::nullopt, std::nullopt, openIds), "ticket_id");
    for (qsizetype index = 0; index < openRows.size(); ++index) {
        snapshot.openTickets.append(OperationRows::ticketFrom(
            openRows[index], itemsByTicket.value(openIds[index]), linksByTicket.value(openIds[index])));
    }
    // A ticket without an opening time sorts as if opened at the start of 2000, which places it
    // ahead of tickets opened since then.
    const QDateTime unknownOpening(QDate(2000, 1, 1), QTime(0, 0));
    std::stable_sort(snapshot.openTickets.begin(), snapshot.openTickets.end(),
                     [&](const Ticket& a, const Ticket& b) {
                         return a.openedAt().value_or(unknownOpening) < b.openedAt().value_or(unknownOpening);
                     });

    // Raises the stored number when a loaded receipt is ahead of it. From B01-000120, a receipt
    // B01-000125 moves it to 125; from C02-000120 the same receipt changes nothing, because the
    // series differs.
    for (const ClosedSale& sale : std::as_const(snapshot.sales)) {
        const Receipt& receipt = sale.receipt();
        // Receipts of other devices do not count towards this device's numbering. One that names
        // no device is treated as its own.
        if (receipt.deviceId() && *receipt.deviceId() != m_deviceId) {
            continue;
        }
        const ReceiptNumber& number = receipt.number();
        // With no number to start from, the first eligible sale supplies it. As the sales are
        // sorted newest first, that is the most recent one, and its series is the one compared
        // from then on.
        if (!snapshot.lastReceipt || (number.series() == snapshot.lastReceipt->series() &&
                                      number.sequence() > snapshot.lastReceipt->sequence())) {
            snapshot.lastReceipt = number;
        }
    }
    return snapshot;
}

// Without kitchenOrderIds the kitchen orders are not narrowed; with a set, only orders named in it
// are returned, and an empty set returns none. The set has no effect on tickets, sales or session.
QCoro::Task<OperationsSnapshot> OperationsStore::load(std::optional<QSet<QString>> kitchenOrderIds) const {
    auto body = [this](Transaction& transaction) { return readWorkingSet(transaction); };
    OperationsSnapshot snapshot = co_await m_database->transaction(std::move(body));

    QStringList openIds;
    for (const Ticket& ticket : std::as_const(snapshot.openTickets)) {
        openIds.append(ticket.id());
    }
    // Two reads are needed: the recent one reaches back twelve hours whatever the ticket's state,
    // and the one by open ticket finds orders older than that, such as one sent three days ago to
    // a table still open.
    const QDateTime recentSince = m_clock->now().addSecs(-recentKitchenSeconds);
    QCoro::Task<QList<KitchenOrder>> readRecent = m_kitchenOrders->recent(recentSince, kitchenOrderIds);
    QList<KitchenOrder> orders = co_await std::move(readRecent);
    QCoro::Task<QList<KitchenOrder>> readOpen = m_kitchenOrders->forTickets(openIds, kitchenOrderIds);
    const QList<KitchenOrder> forOpenTickets = co_await std::move(readOpen);
    // By id, as a search of the recent orders for each open ticket's order cost the two counts multiplied.
    QHash<QString, qsizetype> recentAt;
    recentAt.reserve(orders.size());
    // Stores positions, which stay valid during the merge because orders are only replaced in
    // place or added at the end. The sort afterwards breaks them, so it has to come last.
    for (qsizetype at = 0; at < orders.size(); ++at) {
        recentAt.insert(orders.at(at).id(), at);
    }
    for (const KitchenOrder& order : forOpenTickets) {
        const auto same = recentAt.constFind(order.id());
        if (same != recentAt.cend()) {
            // An order found by both reads appears once, with the copy from the later read taking
            // the place of the earlier one.
            orders[*same] = order;
        } else {
            orders.append(order);
        }
    }
    std::stable_sort(orders.begin(), orders.end(),
                     [](const KitchenOrder& a, const KitchenOrder& b) { return a.sentAt() < b.sentAt(); });
    snapshot.kitchenOrders = std::move(orders);
    co_return snapshot;
}

// Collects sales of other sessions since a given time, newest session first. The caller may name
// one session to exclude, normally none or the current one.
QList<PreviousCashSales> OperationsStore::readPreviousSales(Transaction& transaction,
                                                            const std::optional<QString>& excludeSessionId,
                                                            const QDateTime& since) const {
    const PaymentMethodRows methods = methodRows(transaction);
    QList<Json> kept;
    // The limit of 500 applies in SQL, before the session test below, so receipts of the excluded
    // session count towards it.
    for (const SqlRow& row : transaction.select(
             QStringLiteral(
                 "SELECT cash_session_id, payload FROM local_records WHERE entity = ? AND business_id = ? "
                 "AND created_at >= ? ORDER BY created_at DESC, rowid DESC LIMIT 500"),
             {receipts, m_businessId, sqlTime(since)})) {
        const auto session = row.optionalText(QStringLiteral("cash_session_id"));
        // Receipts without a session are skipped. When no session is excluded the comparison is
        // with an empty optional, which differs from any session id.
        if (session && session != excludeSessionId) {
            kept.append(storedPayload(row.text(QStringLiteral("payload"))));
        }
    }
    if (kept.isEmpty()) {
        return {};
    }
    const QStringList saleTickets = ticketIdsOf(kept);
    const QList<Json> ticketRows = _records(transaction, tickets, std::nullopt, std::nullopt, saleTickets);
    const auto itemsByTicket =
        groupedBy(_records(transaction, ticketItems, std::nullopt, std::nullopt, saleTickets), "ticket_id");
    const auto linksByTicket =
        groupedBy(_records(transaction, ticketTables, std::nullopt, std::nullopt, saleTickets), "ticket_id");
    // Payments are fetched by ticket here, as the receipts may belong to many sessions.
    const QList<Json> paymentRows = _records(transaction, payments, std::nullopt, std::nullopt, saleTickets);
    const auto refundsByReceipt =
        groupedBy(_records(transaction, refunds, std::nullopt, std::nullopt, saleTickets), "receipt_id");
    const auto documentsByReceipt =
        groupedBy(_records(transaction, documents, std::nullopt, std::nullopt, saleTickets), "receipt_id");

    QList<PreviousCashSales> groups;
    for (const Json& receipt : std::as_const(kept)) {
        const auto sessionId = exactText(receipt, "cash_session_id");
        if (!sessionId) {
            continue;
        }
        std::optional<ClosedSale> sale;
        // Each receipt has its own try block, so one unreadable sale is logged and the rest are
        // still offered.
        try {
            sale = saleOf(receipt, ticketRows, itemsByTicket, linksByTicket, paymentRows, refundsByReceipt,
                          documentsByReceipt, methods, *sessionId);
        } catch (const FormatError& error) {
            leaveOut(receipt, error);
            continue;
        } catch (const InvalidArgumentError& error) {
            leaveOut(receipt, error);
            continue;
        }
        // A missing ticket is not an error: the receipt is passed over without a log entry.
        if (!sale) {
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const PreviousCashSales& known) {
            return known.sessionId == *sessionId;
        });
        // A group is created only when there is a sale to put in it, so no group is ever empty.
        // The use of last() further down depends on that.
        if (group == groups.end()) {
            groups.append(PreviousCashSales{.sessionId = *sessionId});
            // Appending may move the list's storage and invalidate iterators, so the iterator is
            // taken again.
            group = groups.end() - 1;
        }
        group->sales.append(std::move(*sale));
    }
    if (groups.isEmpty()) {
        return {};
    }

    QStringList groupIds;
    // The values must follow the order of the question marks: entity, business, then one id for
    // each placeholder in the IN list.
    QList<SqlValue> parameters{sessions, m_businessId};
    for (const PreviousCashSales& group : std::as_const(groups)) {
        groupIds.append(group.sessionId);
        parameters.append(group.sessionId);
    }
    QList<Json> sessionRows;
    for (const SqlRow& row : transaction.select(
             QStringLiteral(
                 "SELECT payload FROM local_records WHERE entity = ? AND business_id = ? AND id IN (%1) "
                 "ORDER BY rowid")
                 .arg(placeholders(groupIds.size())),
             parameters)) {
        sessionRows.append(storedPayload(row.text(QStringLiteral("payload"))));
    }
    for (PreviousCashSales& group : groups) {
        // This sort has to precede the fallback below, which takes the last sale as the oldest.
        sortNewestFirst(group.sales);
        const QList<Json> record = _where(sessionRows, "id", group.sessionId);
        const auto openedAt =
            record.isEmpty() ? std::nullopt : OperationRows::_dateOrNull(record.first(), "opened_at");
        // Without a readable opening time the oldest sale stands in: sales at 9:30 and 11:30 give
        // a session opened at 9:30. The closing time has no such substitute and stays empty.
        group.openedAt = openedAt.value_or(group.sales.last().receipt().createdAt());
        group.closedAt =
            record.isEmpty() ? std::nullopt : OperationRows::_dateOrNull(record.first(), "closed_at");
    }
    std::stable_sort(
        groups.begin(), groups.end(),
        [](const PreviousCashSales& a, const PreviousCashSales& b) { return a.openedAt > b.openedAt; });
    return groups;
}

QCoro::Task<QList<PreviousCashSales>> OperationsStore::previousSales(std::optional<QString> excludeSessionId,
                                                                     QDateTime since) const {
    // The arguments are copied into the body, but the store is held by pointer and must outlive
    // the task.
    auto body = [this, excludeSessionId, since](Transaction& transaction) {
        return readPreviousSales(transaction, excludeSessionId, since);
    };
    co_return co_await m_database->transaction(std::move(body));
}

// Records are fetched by ticket and then narrowed to the receipt in memory, so both ids must
// belong to the same sale or the list comes back empty.
QCoro::Task<QList<ElectronicDocument>> OperationsStore::documentsFor(QString ticketId,
                                                                     QString receiptId) const {
    auto body = [this, ticketId, receiptId](Transaction& transaction) {
        return OperationRows::documentsFrom(
            _where(_records(transaction, documents, std::nullopt, std::nullopt, QStringList{ticketId}),
                   "receipt_id", receiptId));
    };
    co_return co_await m_database->transaction(std::move(body));
}

} // namespace tepali
