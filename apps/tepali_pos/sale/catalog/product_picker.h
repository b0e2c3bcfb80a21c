#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "tepali_core/catalog/catalog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class AdaptiveSheet;

/// The dishes a quick tab may hold: the business's products and the categories that group them.
struct MenuDishes {
    QList<Product> products;
    QList<ProductCategory> categories;
};

/// The dish picker of a quick tab ("elegir-platos"): the catalogue grouped by category, searchable,
/// one checkbox per dish ("elegir-<id>"). The ticks keep their order: the ones given first, then
/// each new tick at the end; a tick taken off and put back goes to the end. At 200 ticks the other
/// rows are disabled. "Listo" ("listo-platos") answers the ticked ids in that order.
class ProductPicker : public QWidget {
    Q_OBJECT
public:
    ProductPicker(MenuDishes menu, QStringList checked, AdaptiveSheet* sheet);

    const QStringList& checked() const { return m_checked; }
    /// "Máximo 200 platos por pestaña", "Marca los platos de esta pestaña", "1 plato elegido" or
    /// "N platos elegidos".
    static QString subtitleFor(qsizetype count);
    /// "Precio libre" or the price, followed by " · Agotado" for a product that cannot be sold now.
    static QString priceLabel(const Product& product);

private:
    void rebuild();
    void setChecked(const QString& id, bool on);

    MenuDishes m_menu;
    AdaptiveSheet* m_sheet;
    QStringList m_checked;
    QWidget* m_subtitle = nullptr;
    QLineEdit* m_search;
    QVBoxLayout* m_rows;
    QWidget* m_list = nullptr;
};

/// Opens the dish picker and answers the ticked ids, or none when it was closed without "Listo".
QCoro::Task<std::optional<QStringList>> pickProducts(QWidget* context, MenuDishes menu, QStringList checked);

} // namespace tepali
