#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/customer.h"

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
};

} // namespace tepali
