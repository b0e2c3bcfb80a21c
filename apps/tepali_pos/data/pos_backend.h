#pragma once

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/cash/cash_backend.h"
#include "apps/tepali_pos/data/catalog/catalogue_backend.h"
#include "apps/tepali_pos/data/device/device_unlinking_backend.h"
#include "apps/tepali_pos/data/documents/customer_directory_backend.h"
#include "apps/tepali_pos/data/documents/invoicing_backend.h"
#include "apps/tepali_pos/data/inbox/inbox_backend.h"
#include "apps/tepali_pos/data/kitchen/kitchen_backend.h"
#include "apps/tepali_pos/data/printing/printers_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/signin/sign_in_backend.h"
#include "apps/tepali_pos/data/context/storing_backend.h"
#include "apps/tepali_pos/data/tickets/ticket_locks_backend.h"
#include "apps/tepali_pos/data/tickets/tickets_backend.h"

namespace tepali {

class PosData;

/// What differs between a device linked to a business and the in-memory demonstration: where the
/// business's configuration comes from, how the model's decisions are stored, and what the server,
/// the printers and the kitchen link answer. `PosData` keeps the state, the queue and the refusals,
/// and asks its back end for everything else; the back end decides nothing the model decides.
/// It is made of one part per topic, and each of the model's sub-models holds only its own.
class PosBackend {
public:
    virtual ~PosBackend() = default;
    /// Called once, at the end of the constructor of the model that owns this back end: the back end
    /// keeps the model to read its state and to run the steps it brings in.
    virtual void attach(PosData& model) = 0;
    /// Stops the back end's timers, links and late work; the model calls it once, when it is
    /// disposed, before it goes quiet.
    virtual void shutDown() = 0;
    /// Keeps what the back end remembers of the worker who signed in: a linked device stores him for
    /// the order alerts of its next run.
    virtual void workerSignedIn(const PosWorker& worker) = 0;

    // The parts, each living as long as the back end.

    virtual BusinessBackend& business() = 0;
    virtual SignInBackend& signIn() = 0;
    virtual StoringBackend& storing() = 0;
    virtual TicketsBackend& tickets() = 0;
    virtual TicketLocksBackend& ticketLocks() = 0;
    virtual KitchenBackend& kitchen() = 0;
    virtual CashBackend& cash() = 0;
    virtual CatalogueBackend& catalogue() = 0;
    virtual InboxBackend& inbox() = 0;
    virtual PrintersBackend& printers() = 0;
    virtual InvoicingBackend& invoicing() = 0;
    virtual CustomerDirectoryBackend& customerDirectory() = 0;
    virtual DeviceUnlinkingBackend& unlinking() = 0;
};

} // namespace tepali
