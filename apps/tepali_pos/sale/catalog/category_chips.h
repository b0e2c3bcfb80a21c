#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "apps/tepali_pos/sale/parts/drag_strip.h"
#include "tepali_core/catalog/catalog.h"

namespace tepali {

/// "Todos" and one chip per category with its colour dot. A tap reports the chip's category (none
/// for "Todos"), also on the chosen chip. The strip keeps its scroll position when the chips are
/// drawn again.
class CategoryChips : public DragStrip {
    Q_OBJECT
public:
    CategoryChips(std::function<void(std::optional<QString>)> onChanged, QWidget* parent = nullptr);

    /// Draws the chips again for these categories and this choice.
    void setCategories(const QList<ProductCategory>& categories, const std::optional<QString>& selectedId);

private:
    std::function<void(std::optional<QString>)> m_onChanged;
    QList<ProductCategory> m_categories;
    std::optional<QString> m_selectedId;
    bool m_built = false;
};

} // namespace tepali
