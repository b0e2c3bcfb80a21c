/*
 * Turns mirrored rows into the customer list and writes new customers back. Loading filters the
 * rows by business, readability and active state, then keeps one customer per document and sorts
 * by name. Saving builds a single JSON row and hands it to the mirror and the outbox inside one
 * transaction, so the next load can read it from the mirror. The "sync_seq" field links the two
 * paths: load ranks by it, and save sets it to 0.
 */
#include "tepali_data/customers/customer_directory.h"

#include <algorithm>
#include <utility>

#include <QHash>

#include "tepali_core/base/json_fields.h"
#include "tepali_core/invoicing/customer_document.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {
namespace {

const QString customersTable = QStringLiteral("customers");

Json orNull(const std::optional<QString>& text) {
    return text ? Json(*text) : Json();
}

// Pairs a customer with the sequence of its row, so later rows of the same document can be
// compared with it.
struct HeldCustomer {
    Customer customer;
    qint64 syncSeq;
};

} // namespace

CustomerDirectory::CustomerDirectory(QString businessId, std::shared_ptr<TepaliLocalDatabase> database,
                                     std::shared_ptr<const MirrorStore> mirror,
                                     std::shared_ptr<const OutboxRepository> outbox,
                                     std::shared_ptr<const Clock> clock)
    : m_businessId(std::move(businessId))
    , m_database(std::move(database))
    , m_mirror(std::move(mirror))
    , m_outbox(std::move(outbox))
    , m_clock(std::move(clock)) {}

std::optional<QString> CustomerDirectory::_optional(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text->trimmed();
}

QCoro::Task<QList<Customer>> CustomerDirectory::load() const {
    const QList<Json> rows = co_await m_mirror->rows(customersTable);
    QHash<QString, HeldCustomer> byDocument;
    QStringList documents;
    for (const Json& row : rows) {
        // A row whose business is missing differs from m_businessId too, so it is left out.
        if (exactText(row, "business_id") != m_businessId) {
            continue;
        }
        const auto customer = Customer::fromRow(row);
        if (!customer) {
            qCWarning(databaseLog).noquote() << "Left out a saved customer that does not read:"
                                             << exactText(row, "id").value_or(QStringLiteral("(no id)"));
            continue;
        }
        // Inactive rows leave before the comparison, so an inactive row with sequence 9 does not
        // hide an active one with sequence 1.
        if (!customer->active()) {
            continue;
        }
        const qint64 syncSeq = wholeOrZero(row, "sync_seq");
        // The type is part of the key, so equal numbers under different document types remain
        // separate customers.
        const QString document = codeOf(customer->docType()) + u':' + customer->docNumber();
        const auto held = byDocument.constFind(document);
        if (held == byDocument.constEnd()) {
            // Only the first sight of a document adds it here; a later winner replaces the hash
            // entry without listing the document twice.
            documents.append(document);
        } else if (syncSeq < held->syncSeq) {
            continue;
        }
        byDocument.insert(document, {*customer, syncSeq});
    }
    QList<Customer> customers;
    for (const QString& document : std::as_const(documents)) {
        customers.append(byDocument.constFind(document)->customer);
    }
    // Names compare by character code, so "Zeta" comes before "kept"; equal names stay in the
    // order their documents were first seen.
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Customer& a, const Customer& b) { return a.name() < b.name(); });
    co_return customers;
}

// The arguments are taken by value so that they live in the coroutine's frame across the await.
QCoro::Task<Customer> CustomerDirectory::save(Customer customer, QString workerId) const {
    // One clock reading fills both timestamps; saving the same id again stamps "created_at" anew
    // as well.
    const QString now = isoUtcText(m_clock->now());
    const Json row = {
        {"id", customer.id()},
        {"business_id", m_businessId},
        {"doc_type", codeOf(customer.docType())},
        {"doc_number", normalizeDocNumber(customer.docNumber())},
        {"name", customer.name().trimmed()},
        {"address", orNull(_optional(customer.address()))},
        {"email", orNull(_optional(customer.email()))},
        {"phone", orNull(_optional(customer.phone()))},
        {"active", true},
        {"saved_by", workerId},
        {"created_at", now},
        {"updated_at", now},
    };
    Json mirrored = row;
    // Only the mirrored copy carries a sequence. With 0 it loses to a row of the same document at
    // 4, whichever of them is read first.
    mirrored["sync_seq"] = 0;
    // The body owns copies of all it needs, so it does not depend on this object while it waits to
    // run.
    auto body = [database = m_database, outbox = m_outbox, businessId = m_businessId, id = customer.id(), row,
                 mirrored](Transaction& transaction) {
        database->mirrorRows().upsert(
            transaction, MirrorRowsCompanion::insert(customersTable, id, businessId, 0, dumpJson(mirrored)));
        // Must use the same transaction as the upsert: an exception here then undoes the mirrored
        // row too.
        outbox->enqueueWithin(transaction, customersTable, row);
    };
    co_await m_database->transaction(std::move(body));
    const Customer stored = *Customer::fromRow(row);
    co_return stored;
}

} // namespace tepali
