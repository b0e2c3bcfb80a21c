/*
 * Keeps the saved customers as a list sorted by name, with an index from document to position
 * beside it. Lists read by the back end and customers saved at the till both end in `keepSaved`,
 * which replaces list and index together. Lookups search the list before going online, while the
 * check for changes and the save use the index. A save runs in the model's queue and touches the
 * list only after the back end has stored the customer.
 */
#include "apps/tepali_pos/data/documents/pos_customers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/documents/customer_directory_backend.h"

namespace tepali {

namespace {

bool sameDocument(const Customer& saved, CustomerDocType docType, const QString& number) {
    return saved.docType() == docType && saved.docNumber() == number;
}

// The type is part of the key, so the same digits as a DNI and as a RUC are two different
// documents.
QString documentKey(CustomerDocType docType, const QString& number) {
    return codeOf(docType) + u' ' + number;
}

// Stable, so customers with equal names keep their order and the last one under a document stays
// predictable.
void sortByName(QList<Customer>& customers) {
    std::stable_sort(customers.begin(), customers.end(),
                     [](const Customer& a, const Customer& b) { return a.name() < b.name(); });
}

} // namespace

PosCustomers::PosCustomers(ModelContext& context, CustomerDirectoryBackend& backend)
    : m_context(context)
    , m_backend(backend) {
    connect(&m_backend.storedCustomersChanged(), &ChangeNotice::changed, this, &PosCustomers::loadStored);
}

void PosCustomers::loadStored() {
    restoreCustomers(m_backend.storedCustomers());
}

void PosCustomers::restoreCustomers(QList<Customer> customers) {
    keepSaved(std::move(customers));
}

// List and index must change together here: the positions hold only for this exact order, and one
// insertion can shift many of them.
void PosCustomers::keepSaved(QList<Customer> customers) {
    sortByName(customers);
    m_saved = std::move(customers);
    m_lastByDocument.clear();
    for (qsizetype position = 0; position < m_saved.size(); ++position) {
        // Inserting an existing key replaces its position, so with duplicates the last one in name
        // order remains.
        m_lastByDocument.insert(documentKey(m_saved[position].docType(), m_saved[position].docNumber()),
                                position);
    }
}

// The pointer leads into `m_saved` and is good only until the list is next replaced, so it must
// not be used after a `co_await`.
const Customer* PosCustomers::savedUnder(CustomerDocType docType, const QString& number) const {
    const auto found = m_lastByDocument.constFind(documentKey(docType, number));
    return found == m_lastByDocument.cend() ? nullptr : &m_saved[*found];
}

QCoro::Task<DocumentLookup> PosCustomers::lookupCustomer(CustomerDocType docType, QString number) {
    const QString normalized = normalizeDocNumber(number);
    // Checked on the normalized number, so spaces typed by the cashier do not count and a number
    // of the wrong length is never sent online.
    if (const std::optional<QString> problem = problemWith(docType, normalized)) {
        co_return DocumentLookup::notFound(*problem);
    }
    const auto saved = std::find_if(m_saved.cbegin(), m_saved.cend(), [&](const Customer& customer) {
        return sameDocument(customer, docType, normalized);
    });
    if (saved != m_saved.cend()) {
        co_return DocumentLookup::foundPerson(saved->snapshot(), std::nullopt, true);
    }
    if (docType != CustomerDocType::dni && docType != CustomerDocType::ruc) {
        co_return DocumentLookup::notFound(QStringLiteral("Escribe el nombre del cliente"));
    }
    std::exception_ptr failure;
    try {
        // Whatever this throws becomes the text of a not found answer below, so the dialog can
        // show it and the cashier can go on by hand.
        auto online = m_backend.lookupDocumentOnline(docType, normalized);
        co_return co_await std::move(online);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return DocumentLookup::notFound(describePosError(failure));
}

bool PosCustomers::customerChanged(const CustomerSnapshot& customer) const {
    const Customer* saved = savedUnder(customer.docType(), customer.docNumber());
    if (!saved || saved->name() != customer.name()) {
        return true;
    }
    if (customer.address() && customer.address() != saved->address()) {
        return true;
    }
    return customer.email() && customer.email() != saved->email();
}

QCoro::Task<Customer> PosCustomers::saveCustomer(CustomerSnapshot customer, PosWorker worker) {
    // The queue may run this later, so the lambda owns its copies of the customer and the worker.
    auto task = m_context._serialized([this, customer = std::move(customer), worker = std::move(worker)]() {
        return runSaveCustomer(customer, worker);
    });
    co_return co_await std::move(task);
}

QCoro::Task<Customer> PosCustomers::runSaveCustomer(CustomerSnapshot customer, PosWorker worker) {
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::registerCustomers());
    const Customer* existing = savedUnder(customer.docType(), customer.docNumber());
    const auto kept = [existing](const std::optional<QString>& given,
                                 const std::optional<QString>& (Customer::*field)() const) {
        if (given || !existing) {
            return given;
        }
        return (existing->*field)();
    };
    // Reusing the id of the existing customer makes this an update. The phone comes only from the
    // saved customer.
    Customer built(existing ? existing->id() : m_context.newId(), customer.docType(), customer.docNumber(),
                   customer.name(), kept(customer.address(), &Customer::address),
                   kept(customer.email(), &Customer::email),
                   existing ? existing->phone() : std::optional<QString>(), true);

    // The model can be destroyed while the back end stores, so members may be touched afterwards
    // only if this still points to something.
    const QPointer<PosCustomers> self(this);
    auto store = m_backend.storeCustomer(std::move(built), worker);
    const Customer stored = co_await std::move(store);
    if (!self || m_context.disposed()) {
        co_return stored;
    }
    // Read again after the wait, because the back end may have announced a new list meanwhile.
    QList<Customer> saved = m_saved;
    // Removing by id before appending serves both cases: an update replaces its old entry, a new
    // customer removes nothing.
    saved.removeIf([&stored](const Customer& other) { return other.id() == stored.id(); });
    saved.append(stored);
    keepSaved(std::move(saved));
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
    co_return stored;
}

} // namespace tepali
