/*
 * Defines the constructors of the catalogue's value types, which take their arguments by value and
 * move them into place, without checking them.
 */
#include "tepali_data/catalog/catalog_snapshot.h"

#include <utility>

namespace tepali {

TableSpot::TableSpot(QString id, QString label, QString areaName)
    : m_id(std::move(id))
    , m_label(std::move(label))
    , m_areaName(std::move(areaName)) {}

BusinessPaymentMethod::BusinessPaymentMethod(PaymentMethod method)
    : m_method(std::move(method)) {}

CatalogSnapshot::CatalogSnapshot(Fields fields)
    : m(std::move(fields)) {}

} // namespace tepali
