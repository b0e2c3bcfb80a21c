#pragma once

#include <QList>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/parts/live_section.h"
#include "tepali_core/catalog/catalog.h"

namespace tepali {

class PosKitchen;

/// The body of the kitchen-display section: how the link stands, where it points, what waits for
/// it and what the display shows; "Buscar cocina" for everyone and, for a worker who may set up this
/// device's kitchen output (`printersManage`), "Escribir dirección". It follows the kitchen's
/// orders; what the back end answers of the link and the categories reaches it through `setCategories`.
class KitchenSection : public LiveSection {
    Q_OBJECT
public:
    /// The link of `kitchen`, which outlives the section; `categories` name what the display shows.
    KitchenSection(PosKitchen& kitchen, QList<ProductCategory> categories, PosWorker worker,
                   QWidget* parent = nullptr);

    /// Draws the section again with the business's categories and the link's state as the back end
    /// answers them now.
    void setCategories(const QList<ProductCategory>& categories);

Q_SIGNALS:
    /// "Escribir dirección" was tapped.
    void writeAddressAsked();

protected:
    void build(QVBoxLayout* column) override;

private:
    PosKitchen& m_kitchen;
    QList<ProductCategory> m_categories;
    PosWorker m_worker;
};

} // namespace tepali
