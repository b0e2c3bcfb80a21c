#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_data/async/change_notice.h"

namespace tepali {

/// The business's customer directory beyond the saved customers: the online lookup and the store.
class CustomerDirectoryBackend {
public:
    virtual ~CustomerDirectoryBackend() = default;

    /// The back end's lookup of a DNI or RUC that no saved customer has.
    virtual QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) = 0;
    /// Stores the customer in the business's directory and answers it as stored; the demonstration answers
    /// it unchanged.
    virtual QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) = 0;
    /// The business's saved customers as the back end last read them from its copy of the directory,
    /// none before it read them; the demonstration, whose customers the model keeps, answers those a
    /// run started from.
    virtual QList<Customer> storedCustomers() const = 0;
    /// Announced each time the customers above were read again; the customers load them.
    virtual const ChangeNotice& storedCustomersChanged() const = 0;
};

} // namespace tepali
