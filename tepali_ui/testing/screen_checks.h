#pragma once

#include <utility>

#include <QLineEdit>
#include <QList>
#include <QPersistentModelIndex>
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
/// any focusable or clickable widget, and every row of an item view) of every shown window at
/// construction, the layers under the top one included, so that a test can tell after one input
/// whether anything under the finger moved: the next tap of a person who looked before the input
/// lands where the control was. A control is followed by its key (its object name, a row's
/// `kItemKeyRole`) when no other recorded control has it, else by the object itself: a control made
/// again, put in another parent or handed to another row is still compared.
class StillnessCheck {
public:
    /// `adds` are the keys of single controls the input is there to add or take away (a payment
    /// line, a row a search hides): each, and whatever lies after it (at or below its top in the
    /// innermost scrolled column the two share: in its own column, in a scroll area below it, or
    /// under the scroll area that holds it), may move; every other control is still compared.
    explicit StillnessCheck(const WidgetDriver& driver, QStringList adds = {});

    /// Names (key or text, class, old → new rectangle) each recorded control still visible and on
    /// the top layer of its window that moved or changed its size; no tolerance. A control of a layer
    /// the input closed is gone; one of the layer under it is judged. `broughtIntoView` are the
    /// controls the input's answer shows the person (the control a refusal names, the field it
    /// opens): the scroll area that holds one of them may have scrolled to show it where it did not
    /// show it whole before, and a control that only went along with that scroll, keeping its place
    /// in the scrolled content, is no move.
    QStringList moved(const QList<const QWidget*>& broughtIntoView = {}) const;

private:
    struct Placed {
        /// The control, or the item view whose row it is.
        QPointer<QWidget> control;
        QPersistentModelIndex row;
        bool wasRow = false;
        QString key;
        /// Whether no other recorded control has the key.
        bool keyed = false;
        QRect where;
        /// The scroll area the control scrolls in, none when it scrolls in none, and the control's
        /// place in what it scrolls (in its window without one).
        QPointer<QWidget> scroller;
        QPoint inContent;
        /// The scroll areas around `scroller`, outwards, each with the top of that area in what the
        /// next one scrolls (in the window after the last).
        QList<std::pair<QPointer<QWidget>, int>> enclosing;
    };

    /// A scroll area and how far it was scrolled down.
    struct Scrolled {
        QPointer<QWidget> area;
        int value = 0;
    };

    /// Whether `shown` stands where the scroll area it scrolls in did not show it whole before the
    /// input: only then may that area scroll to show it.
    bool neededAScroll(const QWidget* shown) const;

    QList<Placed> m_placed;
    QList<Scrolled> m_scrolled;
    QStringList m_adds;
};

/// Faults of the top layer of every shown window and pop-up, one line a fault naming the control: a
/// visible control or row of an item view not whole inside its layer's visible area or the window
/// (cut on either side, or left outside the card it belongs to), a control partly hidden under a
/// widget stacked above it in its layer (a footer, a bar or an overlay that takes taps), a scroll
/// area that would scroll sideways (its content wider than its view) unless it is a strip that
/// scrolls only sideways, a pop-up that does not lie whole inside `driver`'s window, and a tappable control
/// whose part that reacts to a tap (a check box's click area, a row, a menu's entry) is under 48 × 48 px.
QStringList containmentFaults(const WidgetDriver& driver);

/// Presses Enter on `driver`'s window as a keyboard does and, when the top layer has a main action
/// (`setMainAction`) and the focus is on no field that keeps Enter for itself (`keepEnterIn`),
/// answers a fault naming the action and what had the focus if Enter did not run it: a control a
/// tap gave the focus must not swallow the layer's Enter. The action runs, with all it does.
QStringList enterFaults(const WidgetDriver& driver);

/// Presses `digit` on `driver`'s window as a keyboard does and judges where it went against what each
/// field of the shown windows drew just before, as a person reads the screen to know what the next
/// key does: the field that took the digit was drawn focused (its border in the focus colour) and no
/// other field was; the one field drawn with a selection is the field whose text the digit replaced,
/// and a field whose text the digit went in beside was drawn with none; a field that is not shown
/// takes no digit. One line a fault. The digit is typed, with all it does; `into`, when given, is
/// set to the field that took it (none when no field did).
QStringList nextKeyFaults(const WidgetDriver& driver, Qt::Key digit = Qt::Key_5,
                          QPointer<QLineEdit>* into = nullptr);

/// A fault when, after a person's taps, the focus of `driver`'s windows is on a control a tap never
/// gives it to (a button, a chip, a tile: the kit gives it only to fields): the program handed it
/// there (a field that hid passed it on), and Enter would press that control though nobody reached it;
/// and when the focus is on a field or a control that is not shown (a field that hid kept it), where
/// the keys typed would go unseen; and when no window is active (a widget shown as a window of its own
/// before it was placed took the keyboard as it went). The focus on a shown field, a list, a layer or
/// nothing is none.
QStringList strayFocusFaults(const WidgetDriver& driver);

/// The top layer's primary controls that are not whole in view without scrolling, or partly under
/// a widget stacked above them, one line each: every key of a keypad, what the keypad types into,
/// the quick amounts beside a keypad (a button that shows the amount it puts in), the options of a
/// choice not yet made (the buttons of an exclusive group none of which is chosen: a reason asked
/// for), the field being typed into (the focused one), the controls of the layer's action rows and
/// footers (`LayerRole::actions`), its way out (`LayerRole::wayOut`: cancel, close, back), the parts
/// it needs in view at once (`LayerRole::primary`) and its main button (the filled one: a dialog's
/// or a sheet's, and a page's, such as the turn's "Cerrar caja"). The quick amounts, the options of
/// a choice not yet made and the parts needed at once are judged where the layer shows them before
/// a person scrolls. They are found by what they are, whatever their words; `named` adds the
/// controls an answer names (the control a refusal asks for, judged where it shows now).
QStringList primaryControlFaults(const WidgetDriver& driver, const QList<const QWidget*>& named = {});

/// Faults of the top layer's vertical scroll areas, one line each: an area whose view is lower than
/// one whole row of what it scrolls (its tallest control, card or list row), and an area that
/// scrolls up and down inside another's view.
QStringList scrollFaults(const WidgetDriver& driver);

/// Texts of the top layer that carry a price or an amount ("S/ 18.00") and are cut: partly outside
/// the part of the page they stand in, too narrow or low for their text (an ellipsis included), or
/// partly under a widget stacked above them.
QStringList cutAmountFaults(const WidgetDriver& driver);

/// The tallest band of a layer that may show nothing: a control's height, that of a keypad's key
/// (64 px), the tallest control the kit sizes by itself. What the kit leaves empty on purpose stays
/// under it: a step of its spacing between sections (at most 32 px), and the room a PIN pad keeps
/// between its dots and keys for a refusal of two lines (61 px), without which the keys would move
/// under the finger when one comes. A band taller than a key is room where a control, a row or a
/// paragraph could have shown.
inline constexpr int kLongestEmptyBand = 64;

/// Empty bands of the top layer of every shown window and pop-up, one line each naming what shows
/// over and under the band: a run of more than `longest` rows, between things the layer shows,
/// that shows nothing to a person. A row shows something when it crosses a control (a field, a
/// button, a row of a list: its whole height, empty or not) or when anything drawn on it differs
/// from the row above (a text, a picture, the edge of a card, a divider), as the layer is drawn;
/// so a card's inside between its sides, a hidden part's kept room or an empty box is nothing. Room
/// at the layer's edges (the barrier around a card) lies around what it shows, and the room under
/// the last thing a scroll area shows, once it shows the end of what it scrolls, is where a longer
/// list would come: neither is a band. What the layer lays over its pages by hand for a while (a
/// passing message) is looked through.
QStringList emptyBandFaults(const WidgetDriver& driver, int longest = kLongestEmptyBand);

/// Widgets left behind: parentless widgets other than the program's windows and its deliberate
/// pop-ups (a widget made for a screen but never placed in it, or left behind when what it was made
/// for went), and visible widgets of a shown window that stand in no layout of their parent and
/// were not declared placed by hand (`setPlacedByHand`: an overlay, a card a view lays out). A shown
/// window, a menu, a tooltip and Qt's own helpers and inner parts are no strays.
QStringList strayWidgets();

} // namespace tepali::test
