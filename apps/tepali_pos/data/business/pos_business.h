#pragma once

#include <optional>

#include <QList>
#include <QObject>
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

class BusinessBackend;
class ModelContext;

/// What the back end answers about the business, as this device knows it: its catalogue, floor,
/// payment methods, discounts and staff, the papers' series and documents, the link's figures and the
/// PIN check. The back end says when any of it changed (`notifyChanged()`); views that show these
/// answers listen to `changed()`. `BusinessBackend` says what each answer means.
class PosBusiness : public QObject {
    Q_OBJECT

public:
    /// The answers of `backend` in `context`; both outlive it.
    PosBusiness(const ModelContext& context, BusinessBackend& backend);

    bool isDemo() const;
    QString deviceId() const;
    QString deviceNameOf(const std::optional<QString>& deviceId) const;
    QString businessName() const;
    QList<ProductCategory> categories() const;
    QList<PaymentMethod> paymentMethods() const;
    QList<Discount> discounts() const;
    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin);
    QList<PosTable> tables() const;
    QList<Product> products() const;
    QString workerName(const QString& id) const;
    QCoro::Task<> refresh();
    QCoro::Task<> syncOperationsNow();
    std::optional<QString> receiptSeries() const;
    DocumentSettings chargeDocuments() const;
    std::optional<SyncFigures> syncFigures() const;
    std::optional<QString> photoUrl(const Product& product) const;

    /// Something the back end answers changed, or the worker who signed in: emits `changed()` unless
    /// the model was disposed.
    void notifyChanged();

Q_SIGNALS:
    /// What the back end answers changed, or the worker who signed in; silent once the model is
    /// disposed.
    void changed();

private:
    const ModelContext& m_context;
    BusinessBackend& m_backend;
};

} // namespace tepali
