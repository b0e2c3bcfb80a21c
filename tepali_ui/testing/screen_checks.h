#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// The least side of a control a finger taps.
inline constexpr int kLeastTouchSide = 48;

/// Records the window geometry of every visible control (buttons, keys, chips, fields, switches,
/// any focusable or clickable widget) of the driver's top layer at construction, so that a test
/// can tell after one input whether anything under the finger moved: the next tap of a person who
/// looked before the input lands where the control was.
class StillnessCheck {
public:
    /// `results`, when given, is the part of the layer that the input is there to rearrange (the
    /// rows a search filters): its controls are not recorded, every other control still is.
    explicit StillnessCheck(const WidgetDriver& driver, const QWidget* results = nullptr);

    /// Names (key or text, class, old → new rectangle) each recorded control still visible and not
    /// covered by a newer layer that moved or changed its size; no tolerance. `broughtIntoView` are
    /// the controls the input's answer shows the person (the control a refusal names, the field it
    /// opens): the scroll area that holds one of them may have scrolled to show it, and a control
    /// that only went along with that scroll, keeping its place in the scrolled content, is no move.
    QStringList moved(const QList<const QWidget*>& broughtIntoView = {}) const;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect where;
        /// The scroll area the control scrolls in, and its place in that area's content.
        QPointer<const QScrollArea> scroller;
        QPoint inContent;
    };
    QList<Placed> m_placed;
};

/// Faults of the driver's top layer, one line a fault naming the control: a visible control not
/// whole inside its layer's visible area or the window (cut on either side, or left outside the
/// card it belongs to), a control partly hidden under a widget stacked above it in its layer (a
/// footer, a bar or an overlay that takes taps), a scroll area that would scroll sideways (its content wider
/// than its view) unless it is a strip that scrolls only sideways, a tappable control under 48 × 48 px.
QStringList containmentFaults(const WidgetDriver& driver);

/// The top layer's primary controls that are not whole in view without scrolling, or partly under
/// a widget stacked above them, one line each: every key of a keypad, what the keypad types into,
/// the field being typed into (the focused one), the controls of the layer's action rows and
/// footers (`LayerRole::actions`), its way out (`LayerRole::wayOut`: cancel, close, back) and, on a
/// dialog or sheet, its main button (the filled one). They are found by what they are, whatever
/// their words; `named` adds the controls an answer names (the control a refusal asks for).
QStringList primaryControlFaults(const WidgetDriver& driver, const QList<const QWidget*>& named = {});

/// Faults of the top layer's vertical scroll areas, one line each: an area whose view is lower than
/// one whole row of what it scrolls (its tallest control, card or list row), and an area that
/// scrolls up and down inside another's view.
QStringList scrollFaults(const WidgetDriver& driver);

/// Texts of the top layer that carry a price or an amount ("S/ 18.00") and are cut: partly outside
/// the part of the page they stand in, too narrow or low for their text (an ellipsis included), or
/// partly under a widget stacked above them.
QStringList cutAmountFaults(const WidgetDriver& driver);

/// Parentless widgets other than the program's windows and its deliberate pop-ups: a widget made
/// for a screen but never placed in it, or left behind when what it was made for went. A shown
/// window, a menu, a tooltip and Qt's own hidden helpers are no strays.
QStringList strayWidgets();

} // namespace tepali::test
