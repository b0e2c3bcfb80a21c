/*
 * Passes each question about the business straight to the back end and keeps no copy of the
 * answers, so every call gives the current state. Change travels the other way: the back end's
 * side calls `notifyChanged()`, listeners hear `changed()` and ask again.
 */
#include "apps/tepali_pos/data/business/pos_business.h"

#include <utility>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"

namespace tepali {

PosBusiness::PosBusiness(const ModelContext& context, BusinessBackend& backend)
    : m_context(context)
    , m_backend(backend) {}

bool PosBusiness::isDemo() const {
    return m_backend.isDemo();
}

QString PosBusiness::deviceId() const {
    return m_backend.deviceId();
}

QString PosBusiness::deviceNameOf(const std::optional<QString>& deviceId) const {
    return m_backend.deviceNameOf(deviceId);
}

QString PosBusiness::businessName() const {
    return m_backend.businessName();
}

QList<ProductCategory> PosBusiness::categories() const {
    return m_backend.categories();
}

QList<PaymentMethod> PosBusiness::paymentMethods() const {
    return m_backend.paymentMethods();
}

QList<Discount> PosBusiness::discounts() const {
    return m_backend.discounts();
}

// Not a coroutine itself: it returns the back end's own task, so no suspended frame here depends
// on this object while the PIN is checked. The two other task methods work the same way.
QCoro::Task<std::optional<PosWorker>> PosBusiness::verifyPin(QString pin) {
    return m_backend.verifyPin(std::move(pin));
}

QList<PosTable> PosBusiness::tables() const {
    return m_backend.tables();
}

QList<Product> PosBusiness::products() const {
    return m_backend.products();
}

QString PosBusiness::workerName(const QString& id) const {
    return m_backend.workerName(id);
}

QCoro::Task<> PosBusiness::refresh() {
    return m_backend.refresh();
}

QCoro::Task<> PosBusiness::syncOperationsNow() {
    return m_backend.syncOperationsNow();
}

std::optional<QString> PosBusiness::receiptSeries() const {
    return m_backend.receiptSeries();
}

DocumentSettings PosBusiness::chargeDocuments() const {
    return m_backend.chargeDocuments();
}

std::optional<SyncFigures> PosBusiness::syncFigures() const {
    return m_backend.syncFigures();
}

std::optional<QString> PosBusiness::photoUrl(const Product& product) const {
    return m_backend.photoUrl(product);
}

void PosBusiness::notifyChanged() {
    // Work under way may still report a change after disposal; that report is dropped here.
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

} // namespace tepali
