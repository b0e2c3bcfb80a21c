#pragma once

#include "apps/tepali_pos/data/demo/demo_business.h"
#include "apps/tepali_pos/data/demo/demo_cash.h"
#include "apps/tepali_pos/data/demo/demo_catalogue.h"
#include "apps/tepali_pos/data/demo/demo_device.h"
#include "apps/tepali_pos/data/demo/demo_documents.h"
#include "apps/tepali_pos/data/demo/demo_inbox.h"
#include "apps/tepali_pos/data/demo/demo_printing.h"
#include "apps/tepali_pos/data/demo/demo_stock.h"
#include "apps/tepali_pos/data/pos_backend.h"

namespace tepali {

/// The back end of the demonstration: the fixed `DemoData` with everything kept in memory for one
/// run. Availability and stock set in the run lie over the fixed products; nothing else is stored,
/// since tickets, sales, the cash session and kitchen orders live in the model's own state, which
/// it reads through the model it is attached to. Each topic is answered by one part, and this back
/// end joins them and is every part at once, so that a test back end derived from it replaces any
/// answer by overriding it, and the parts read each other's answers through it.
class DemoBackend : public PosBackend,
                    public DemoBusiness,
                    public DemoCatalogue,
                    public DemoDevice,
                    public DemoCash,
                    public DemoInbox,
                    public DemoPrinting,
                    public DemoDocuments {
public:
    // Every part is this one back end.

    BusinessBackend& business() override { return *this; }
    SignInBackend& signIn() override { return *this; }
    StoringBackend& storing() override { return *this; }
    TicketsBackend& tickets() override { return *this; }
    TicketLocksBackend& ticketLocks() override { return *this; }
    KitchenBackend& kitchen() override { return *this; }
    CashBackend& cash() override { return *this; }
    CatalogueBackend& catalogue() override { return *this; }
    InboxBackend& inbox() override { return *this; }
    PrintersBackend& printers() override { return *this; }
    InvoicingBackend& invoicing() override { return *this; }
    CustomerDirectoryBackend& customerDirectory() override { return *this; }
    DeviceUnlinkingBackend& unlinking() override { return *this; }

    /// Keeps the model for the cash, the clock, the worker and the inbox it reads.
    void attach(PosData& model) override { m_model = &model; }
    /// Nothing runs in the background of the demonstration.
    void shutDown() override {}
    void workerSignedIn(const PosWorker& /*worker*/) override {}

protected:
    /// The model this back end is attached to.
    PosData* m_model = nullptr;

private:
    PosData& model() const override { return *m_model; }
    DemoStock& runStock() override { return m_stock; }
    const DemoStock& runStock() const override { return m_stock; }

    DemoStock m_stock;
};

} // namespace tepali
