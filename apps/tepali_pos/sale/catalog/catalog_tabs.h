#pragma once

#include <QList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "tepali_core/catalog/catalog_tab.h"

class QWidget;

namespace tepali {

class PosCatalogue;

// The flows of this device's quick tabs, started from the catalogue. Each waits for its dialog or
// sheet and stops quietly when `context` is no longer shown; the catalogue stores and notifies.
// `menu` is what the dish picker offers.

/// Asks a name, adds and saves the tab, selects it and opens the dish picker for it. With 12 tabs
/// already it only says so.
QCoro::Task<> createCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu);

/// Opens the dish picker for the tab and saves the dishes picked.
QCoro::Task<> addPlatesToCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu,
                                    CatalogTab tab);

/// Opens the tab editor and saves or deletes the tab.
QCoro::Task<> editCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu, CatalogTab tab);

/// The tab holding the dishes the picker answered, in the picker's order: the ones that stayed
/// ticked in their old order, then each new tick in the order given, so that a dish unticked and
/// ticked again goes last.
CatalogTab withPickedOrder(const CatalogTab& tab, const QStringList& picked);

/// The list with the tab of the same id replaced by `tab`.
QList<CatalogTab> replacedTab(const QList<CatalogTab>& tabs, const CatalogTab& tab);

} // namespace tepali
