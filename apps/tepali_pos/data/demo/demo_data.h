#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/staff/permissions.h"

namespace tepali {

/// A worker of the demonstration, who signs in with a fixed PIN.
struct DemoWorker {
    QString id;
    QString firstName;
    BaseRole baseRole;
    QString pin;
};

/// A table of the demonstration's floor plan.
struct DemoTable {
    QString id;
    QString name;
};

/// The fixed content of the demonstration: three workers, eight tables, four categories, nine
/// products and one discount, in the order the screens show them.
struct DemoData {
    static const QList<DemoWorker>& workers();
    static const QList<DemoTable>& tables();
    static const QList<ProductCategory>& categories();
    static const QList<Product>& products();
    static const QList<Discount>& discounts();

    /// The first worker whose PIN is exactly `pin`; none when no worker has it.
    static std::optional<DemoWorker> workerForPin(const QString& pin);
};

} // namespace tepali
