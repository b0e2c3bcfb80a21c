#pragma once

#include <QList>

#include <qcoro/qcorotask.h>

#include "tepali_core/catalog/catalog_tab.h"

class QWidget;

namespace tepali {

class PosData;

// The flows of this device's quick tabs, started from the catalogue. Each waits for its dialog or
// sheet and stops quietly when `context` is no longer shown; the model stores and notifies.

/// Asks a name, adds and saves the tab, selects it and opens the dish picker for it. With 12 tabs
/// already it only says so.
QCoro::Task<> createCatalogTab(QWidget* context, PosData& data);

/// Opens the dish picker for the tab and saves the dishes picked.
QCoro::Task<> addPlatesToCatalogTab(QWidget* context, PosData& data, CatalogTab tab);

/// Opens the tab editor and saves or deletes the tab.
QCoro::Task<> editCatalogTab(QWidget* context, PosData& data, CatalogTab tab);

/// The tab holding the dishes the picker answered, in the picker's order: the ones that stayed
/// ticked in their old order, then each new tick in the order given, so that a dish unticked and
/// ticked again goes last.
CatalogTab withPickedOrder(const CatalogTab& tab, const QStringList& picked);

/// The list with the tab of the same id replaced by `tab`.
QList<CatalogTab> replacedTab(const QList<CatalogTab>& tabs, const CatalogTab& tab);

} // namespace tepali
