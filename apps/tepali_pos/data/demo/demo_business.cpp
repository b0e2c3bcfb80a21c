/*
 * Answers for the business and the sign-in by turning DemoData records into the types the model
 * uses. It keeps no copy of that data; each call builds its result anew. Products are the one
 * answer that changes during the run, because runStock lays the availability and counts set so far
 * over each fixed product.
 */
#include "apps/tepali_pos/data/demo/demo_business.h"

#include "apps/tepali_pos/data/demo/demo_data.h"

namespace tepali {

namespace {

// Shared by deviceId and deviceNameOf, so that the id reported is also the one recognised as this
// device.
const QString kDeviceId = QStringLiteral("equipo-demo");

} // namespace

QString DemoBusiness::deviceId() const {
    return kDeviceId;
}

QString DemoBusiness::deviceNameOf(const std::optional<QString>& deviceId) const {
    // A missing id counts as this device, and testing for it first keeps the comparison from
    // reading an empty optional.
    if (!deviceId || *deviceId == kDeviceId) {
        return QStringLiteral("Equipo de demostración");
    }
    return QStringLiteral("otro equipo");
}

QString DemoBusiness::businessName() const {
    return QStringLiteral("Restaurante Demo");
}

QList<ProductCategory> DemoBusiness::categories() const {
    return DemoData::categories();
}

QList<PaymentMethod> DemoBusiness::paymentMethods() const {
    return PaymentMethod::builtIn();
}

QList<Discount> DemoBusiness::discounts() const {
    return DemoData::discounts();
}

// An unknown PIN is an ordinary answer without a worker, not an error. For a known one, the role's
// label and permissions both come from the base role, so a worker cannot differ from the defaults
// of that role.
QCoro::Task<std::optional<PosWorker>> DemoBusiness::verifyPin(QString pin) {
    const std::optional<DemoWorker> found = DemoData::workerForPin(pin);
    if (!found) {
        co_return std::nullopt;
    }
    co_return PosWorker(found->id, found->firstName, labelOf(found->baseRole),
                        defaultPermissions(found->baseRole), found->baseRole);
}

QList<PosTable> DemoBusiness::tables() const {
    QList<PosTable> tables;
    for (const DemoTable& table : DemoData::tables()) {
        tables.append(PosTable{table.id, table.name, std::nullopt});
    }
    return tables;
}

// Keeps the order of the fixed list. The result is a snapshot: a caller holding an earlier list
// has to ask again to see a count set since then.
QList<Product> DemoBusiness::products() const {
    QList<Product> products;
    for (const Product& product : DemoData::products()) {
        products.append(runStock().over(product));
    }
    return products;
}

QString DemoBusiness::workerName(const QString& id) const {
    for (const DemoWorker& worker : DemoData::workers()) {
        if (worker.id == id) {
            return worker.firstName;
        }
    }
    // An id without a worker still gets a general word, so callers can show the result without
    // testing for a missing name.
    return QStringLiteral("Trabajador");
}

QCoro::Task<> DemoBusiness::refresh() {
    co_return;
}

QCoro::Task<> DemoBusiness::syncOperationsNow() {
    co_return;
}

std::optional<QString> DemoBusiness::receiptSeries() const {
    return QStringLiteral("P01");
}

DocumentSettings DemoBusiness::chargeDocuments() const {
    return DocumentSettings(true, true, SaleDocumentKind::saleNote);
}

std::optional<SyncFigures> DemoBusiness::syncFigures() const {
    return std::nullopt;
}

std::optional<QString> DemoBusiness::photoUrl(const Product&) const {
    return std::nullopt;
}

void DemoBusiness::savePinLockout(const PinLockout& /*lockout*/) {}

} // namespace tepali
