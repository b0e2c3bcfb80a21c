#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/customer.h"

namespace tepali {

class CustomerDirectoryBackend;
class ModelContext;

/// The business's saved customers, whom a sale document names: looked up by the document number
/// typed at the till, then online for a DNI or RUC, and saved or updated through the model's queue.
class PosCustomers : public QObject {
    Q_OBJECT

public:
    /// The customers in `context`, asking `backend`; both outlive them.
    PosCustomers(ModelContext& context, CustomerDirectoryBackend& backend);

    /// The saved customers, sorted by name.
    const QList<Customer>& saved() const { return m_saved; }
    /// Looks a typed document number up: among the saved customers first, then online for a DNI or
    /// RUC. Never fails: an invalid number or a failed online lookup answers not found with the text
    /// the dialog shows.
    QCoro::Task<DocumentLookup> lookupCustomer(CustomerDocType docType, QString number);
    /// Saving the snapshot would add a customer or change the saved one; an address or e-mail the
    /// snapshot lacks is no change.
    bool customerChanged(const CustomerSnapshot& customer) const;
    /// Adds the snapshot's customer to the business's customers, or updates the one saved under its
    /// document, keeping the saved address, e-mail and phone the snapshot lacks. Queued.
    QCoro::Task<Customer> saveCustomer(CustomerSnapshot customer, PosWorker worker);

Q_SIGNALS:
    /// The saved customers changed; silent once the model is disposed.
    void changed();

private:
    /// The body of `saveCustomer`, run in the model's queue.
    QCoro::Task<Customer> runSaveCustomer(CustomerSnapshot customer, PosWorker worker);
    /// Takes over the customers the back end read, each time it announces them.
    void loadStored();
    /// Takes the business's saved customers over, sorted by name.
    void restoreCustomers(QList<Customer> customers);
    /// Takes `customers`, sorted by name, as the saved ones.
    void keepSaved(QList<Customer> customers);
    /// The saved customer a save would update: the last one with that document; none without.
    const Customer* savedUnder(CustomerDocType docType, const QString& number) const;

    ModelContext& m_context;
    CustomerDirectoryBackend& m_backend;
    QList<Customer> m_saved;
    /// The position in `m_saved` of the last customer with each document: the payment sheet asks
    /// whether its snapshot changes the saved customer while the cashier types, over thousands.
    QHash<QString, qsizetype> m_lastByDocument;
};

} // namespace tepali
