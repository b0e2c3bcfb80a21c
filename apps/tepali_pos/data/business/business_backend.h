#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/business/sync_figures.h"
#include "apps/tepali_pos/data/business/pos_table.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/discount.h"

namespace tepali {

/// What the model itself asks of its back end: the business, its catalogue and its staff as this
/// device knows them, the PIN check, and bringing other devices' work in.
class BusinessBackend {
public:
    virtual ~BusinessBackend() = default;

    /// True for the in-memory demonstration, false on a linked device.
    virtual bool isDemo() const = 0;
    virtual QString deviceId() const = 0;
    /// The name of the business device with that id; this device's own name for none.
    virtual QString deviceNameOf(const std::optional<QString>& deviceId) const = 0;
    virtual QString businessName() const = 0;
    /// The catalogue's categories in catalogue order.
    virtual QList<ProductCategory> categories() const = 0;
    /// The business's active payment methods, in the order the payment sheet offers them.
    virtual QList<PaymentMethod> paymentMethods() const = 0;
    /// The business's configured discounts.
    virtual QList<Discount> discounts() const = 0;
    /// The worker whose PIN this is; none when no worker has it.
    virtual QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) = 0;
    /// The floor plan's tables in the business's order.
    virtual QList<PosTable> tables() const = 0;
    /// The catalogue's products with their current stock and availability, in catalogue order.
    virtual QList<Product> products() const = 0;
    /// The name of the worker with that id; "Trabajador" when there is none.
    virtual QString workerName(const QString& id) const = 0;

    /// Reloads the business configuration.
    virtual QCoro::Task<> refresh() = 0;
    /// Brings in the operations of the other devices; completes at once where there is no sync.
    virtual QCoro::Task<> syncOperationsNow() = 0;

    /// The receipt series of this device (a capital letter and two digits); none when it has none.
    virtual std::optional<QString> receiptSeries() const = 0;
    /// The documents the business issues at a charge.
    virtual DocumentSettings chargeDocuments() const = 0;

    /// How a linked device's copies stand against the backend; none in the demonstration, which has
    /// no backend.
    virtual std::optional<SyncFigures> syncFigures() const = 0;
    /// The public address of `product`'s photo; none for a product without one, and in the
    /// demonstration, which keeps no photos.
    virtual std::optional<QString> photoUrl(const Product& product) const = 0;
};

} // namespace tepali
