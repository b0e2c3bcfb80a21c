#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "tepali_core/catalog/catalog_tab.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tepali {

class AdaptiveSheet;
class PosCatalogue;

/// What the tab editor gives back: the edited tab, or no tab to delete it.
struct TabEdit {
    std::optional<CatalogTab> tab;
};

/// The editor of one quick tab ("editar-pestana-hoja"): its name, its dishes in order (dragged by
/// the handle "mover-<id>", taken out with "quitar-<id>"), "Agregar platos", and the actions
/// "Eliminar pestaña" and "Guardar". It stores nothing: the caller saves what it gives back; it reads
/// the catalogue's tabs only to refuse a name one of them has.
class TabEditor : public QWidget {
    Q_OBJECT
public:
    TabEditor(const PosCatalogue& catalogue, MenuDishes menu, CatalogTab tab, AdaptiveSheet* sheet);

    const QList<Product>& products() const { return m_products; }
    /// Moves the dish at `from` to `to` (clamped); nothing for a `from` outside the list.
    void moveProduct(int from, int to);
    /// The edit once closed.
    const std::optional<TabEdit>& outcome() const { return m_outcome; }

private:
    /// Shows the dishes in their order, with their count and the hint.
    void rebuildRows();
    qsizetype indexOfProduct(const QString& id) const;
    void save();
    QCoro::Task<> addPlates();
    QCoro::Task<> askDelete();

    const PosCatalogue& m_catalogue;
    MenuDishes m_menu;
    CatalogTab m_tab;
    AdaptiveSheet* m_sheet;
    QList<Product> m_products;
    std::optional<TabEdit> m_outcome;
    QLineEdit* m_name;
    QLabel* m_error;
    QLabel* m_count;
    QLabel* m_hint;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    /// The row of each dish shown.
    QHash<QString, QWidget*> m_rowOf;
};

/// Opens the tab editor and answers its edit, or none when closed otherwise.
QCoro::Task<std::optional<TabEdit>> showTabEditor(QWidget* context, const PosCatalogue& catalogue,
                                                  MenuDishes menu, CatalogTab tab);

} // namespace tepali
