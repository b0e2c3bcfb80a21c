#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "tepali_core/catalog/catalog.h"

namespace tepali::test {

/// `products` with the stock of each dish and option named in `units` counted, at those units; the
/// rest as they were.
QList<Product> withCountedStock(QList<Product> products, const QHash<QString, int>& units);

} // namespace tepali::test
