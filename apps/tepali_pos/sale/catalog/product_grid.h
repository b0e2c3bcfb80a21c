#pragma once

#include <functional>
#include <optional>

#include <QRect>

#include "tepali_core/catalog/catalog.h"
#include "tepali_ui/lists/card_grid_view.h"

namespace tepali {

class CatalogueProductsModel;

/// The catalogue's grid ("grilla-productos") over the products shown: tiles at most 220 wide and
/// 164 high, 12 apart, built only as their rows scroll into view. Each tile shows how many of its
/// product the ticket under edit holds (voided lines left out).
class ProductGrid : public CardGridView {
    Q_OBJECT
public:
    static constexpr CardGridForm kForm{.maxWidth = 220, .height = 164, .gap = 12, .padding = 16};

    ProductGrid(CatalogueProductsModel& products,
                std::function<std::optional<QString>(const Product&)> photoOf, QWidget* parent = nullptr);

Q_SIGNALS:
    /// A tile was tapped: its product and the tile's place on the screen, where the flight to the
    /// ticket starts.
    void productChosen(const Product& product, QRect from);
};

} // namespace tepali
