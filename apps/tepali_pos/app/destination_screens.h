#pragma once

#include <functional>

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

/// The products destination ("Artículos").
class ItemsScreen : public DestinationPlaceholder {
    Q_OBJECT
public:
    ItemsScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);
};

/// The settings destination ("Config."); "Cambiar trabajador" (key "cambiar-trabajador") runs
/// `onSwitchWorker`, the one way to switch on a window too narrow for the top bar.
class SettingsScreen : public DestinationPlaceholder {
    Q_OBJECT
public:
    SettingsScreen(PosData& model, PosWorker worker, std::function<void()> onSwitchWorker,
                   std::function<void()> onUnlinked, QWidget* parent = nullptr);
};

} // namespace tepali
