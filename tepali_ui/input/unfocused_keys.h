#pragma once

#include <functional>

class QLineEdit;
class QObject;

namespace tepali {

/// Who sends a field the keys typed while no control of its window holds the focus, the stronger first
/// when two would: the view that took the field's focus away (`resumeTyping`, `keepFocusOnlyInView`)
/// hands the key back before a layer's own rule sees it.
enum class UnfocusedKeys {
    /// A layer's own rule (the payment sheet's received cash takes a digit typed with nothing focused).
    layerRule,
    /// The field the view took the focus from, waiting for the person to type on.
    resumed,
};

/// Says that `field` takes the keys typed while no control of its window holds the focus, as long as
/// `owner` lives and `takes` answers true, and that `place` sets the field's cursor and selection as
/// the next key finds them (all of it selected, when the key replaces it). While such a field is the
/// one that takes them (shown, enabled, on no layer's covered part, the strongest of its window), it
/// is drawn as the focused field is, its border and its selection, so that the screen shows what the
/// next key does; a field that neither holds the focus nor takes the keys draws no selection, however
/// the program left its text selected (the theme's rule). Call `unfocusedKeysChanged` when what
/// `takes` answers may have changed for a reason the kit does not see (the layer's own state).
void takeUnfocusedKeys(QObject* owner, QLineEdit* field, UnfocusedKeys rank, std::function<bool()> takes,
                       std::function<void(QLineEdit&)> place);

/// Looks again, once the events under way have run, which field takes the keys typed with nothing
/// focused, and draws it so. The focus moving, a widget shown or hidden and a window activated are
/// seen without it.
void unfocusedKeysChanged();

} // namespace tepali
