#pragma once

#include <optional>

class QWidget;

namespace tepali {

/// What a part of a layer (a dialog, a sheet, a page) is to the person using it, where its class
/// does not say so: the screen checks find a layer's primary controls by it, whatever their words.
enum class LayerRole {
    /// The layer's row or footer of actions (confirm, cancel, the main button): its controls stay
    /// whole in view without scrolling.
    actions,
    /// A control that closes, cancels or goes back.
    wayOut,
    /// What a keypad types into when it is no field: the typed amount, the dots of a PIN.
    typed,
    /// A part the person needs in view at once, whatever it holds (the cash the customer hands over
    /// with its quick amounts, the question a dialog asks): it stays whole in view without
    /// scrolling.
    primary,
};

/// Gives `widget` the role `role`, or takes its role away with none.
void setLayerRole(QWidget* widget, std::optional<LayerRole> role);
/// The role given to `widget`, none when it has none.
std::optional<LayerRole> layerRoleOf(const QWidget* widget);

} // namespace tepali
