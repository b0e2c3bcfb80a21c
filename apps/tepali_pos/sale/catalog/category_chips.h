#pragma once

#include <optional>

#include <QList>

#include "apps/tepali_pos/sale/parts/drag_strip.h"
#include "tepali_core/catalog/catalog.h"

namespace tepali {

class CategoryChip;

/// "Todos" and one chip per category with its colour dot. A tap reports the chip's category (none
/// for "Todos"), also on the chosen chip. The chips stay while the categories do, so that the strip
/// keeps its scroll position; a new choice only marks another chip.
class CategoryChips : public DragStrip {
    Q_OBJECT
public:
    explicit CategoryChips(QWidget* parent = nullptr);

    /// Shows these categories with this choice.
    void setCategories(const QList<ProductCategory>& categories, const std::optional<QString>& selectedId);

Q_SIGNALS:
    /// A chip was tapped: its category, none for "Todos".
    void categoryChosen(std::optional<QString> categoryId);

private:
    CategoryChip* m_all;
    /// The chip of each category, in the categories' order.
    QList<CategoryChip*> m_chips;
    QList<ProductCategory> m_categories;
};

} // namespace tepali
