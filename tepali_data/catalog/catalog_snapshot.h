#pragma once

#include <QList>
#include <QString>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/cash/payment.h"

namespace tepali {

/// A dining table as the floor plan shows it.
class TableSpot {
public:
    TableSpot(QString id, QString label, QString areaName);

    const QString& id() const { return m_id; }
    /// The label waiters see ("Mesa 4").
    const QString& label() const { return m_label; }
    /// The dining area it belongs to.
    const QString& areaName() const { return m_areaName; }

    bool operator==(const TableSpot&) const = default;

private:
    QString m_id;
    QString m_label;
    QString m_areaName;
};

/// A payment method configured by the business.
class BusinessPaymentMethod {
public:
    explicit BusinessPaymentMethod(PaymentMethod method);

    const PaymentMethod& method() const { return m_method; }

    bool operator==(const BusinessPaymentMethod&) const = default;

private:
    PaymentMethod m_method;
};

/// What a linked device sells from, as configured in the back office: built whole and replaced whole.
class CatalogSnapshot {
public:
    struct Fields {
        /// Empty when the mirror holds no business.
        QString businessName{};
        QList<ProductCategory> categories{};
        QList<Product> products{};
        QList<BusinessPaymentMethod> paymentMethods{};
        QList<TableSpot> tables{};
        QList<Discount> discounts{};
    };

    explicit CatalogSnapshot(Fields fields);

    const QString& businessName() const { return m.businessName; }
    const QList<ProductCategory>& categories() const { return m.categories; }
    const QList<Product>& products() const { return m.products; }
    const QList<BusinessPaymentMethod>& paymentMethods() const { return m.paymentMethods; }
    const QList<TableSpot>& tables() const { return m.tables; }
    const QList<Discount>& discounts() const { return m.discounts; }

private:
    Fields m;
};

} // namespace tepali
