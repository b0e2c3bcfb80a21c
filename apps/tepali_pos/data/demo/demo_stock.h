#pragma once

#include <QHash>
#include <QString>

#include "tepali_core/catalog/catalog.h"

namespace tepali {

/// The availability and stock set during one run of the demonstration, which lie over its fixed
/// products: nothing is stored, so a new run starts from the fixed content again.
class DemoStock {
public:
    /// The product with the run's availability, product stock and option stock over it.
    Product over(const Product& product) const;

    void setAvailable(const QString& productId, bool available);
    void setProductStock(const QString& productId, int count);
    void setOptionStock(const QString& optionId, int count);

private:
    QHash<QString, bool> m_availability;
    QHash<QString, int> m_productStock;
    QHash<QString, int> m_optionStock;
};

} // namespace tepali
