#pragma once

#include <QWidget>

#include "apps/tepali_pos/data/pos_worker.h"
#include "tepali_ui/nav/destinations.h"

namespace tepali {

class PosData;

/// A destination of the home shell whose screen is still to come: its label, centred.
class DestinationPlaceholder : public QWidget {
    Q_OBJECT
public:
    DestinationPlaceholder(TepaliDestination destination, QWidget* parent = nullptr);
};

/// The sale destination ("Ventas").
class SaleScreen : public DestinationPlaceholder {
    Q_OBJECT
public:
    SaleScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);
};

} // namespace tepali
