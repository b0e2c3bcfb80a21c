#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/counted_stock.h"

namespace tepali::test {

/// The demonstration, seeded with what the screen sweep needs to reach every layer a person can:
/// dishes whose stock is counted, the QR and link orders switched on (their inboxes are the
/// demonstration's own lists, which a case fills), and, for the layers only a linked device
/// shows (the link orders, the Windows printers), a demonstration that answers as a linked device.
class SweptBackend : public DemoBackend {
public:
    /// The units in stock of each dish whose stock is counted.
    QHash<QString, int> counted = {{QStringLiteral("p-chicha"), 6}};
    bool qrOn = false;
    bool deliveryOn = false;
    bool actsLinked = false;

    QList<Product> products() const override { return withCountedStock(DemoBackend::products(), counted); }
    bool qrOrdersEnabled() const override { return qrOn; }
    bool deliveryEnabled() const override { return deliveryOn; }
    bool isDemo() const override { return !actsLinked; }
    bool supportsWindowsPrinters() const override { return actsLinked; }
};

} // namespace tepali::test
