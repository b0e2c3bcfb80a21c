#pragma once

class QAbstractButton;
class QApplication;
class QKeyEvent;
class QWidget;

namespace tepali {

/// Whether `event` is a hardware Enter that confirms `page` (a sheet or dialog): a press, not a
/// repeat, of Enter or the numeric pad's Enter with neither Control, Alt nor Meta held, while no
/// control has the focus or the focus is in a text field of `page`. A focused button or chip keeps
/// Enter for itself.
bool confirmsOnEnter(const QKeyEvent& event, const QWidget* page);

/// Makes `button` the main action of the layer it stands in (a sheet, a dialog): what Enter runs
/// there, by clicking it, so that Enter does exactly what a tap on it does, and nothing while it is
/// disabled.
void setMainAction(QAbstractButton* button);

/// The shown main action of `layer` (a sheet, a dialog or a window), outside the layers opened over
/// it; none when it has none.
QAbstractButton* mainActionOf(const QWidget* layer);

/// Says that Enter in `field` is the field's own and does not run its layer's main action (a
/// number that Enter looks up, a reason typed in words).
void keepEnterIn(QWidget* field);

/// Whether `widget` keeps Enter for itself (`keepEnterIn`).
bool keepsEnter(const QWidget* widget);

/// Makes Enter on a focused control (a button, a chip, a tile, a switch: a control reached with
/// Tab, since a tap gives none the focus) do what a tap or Space does there, in every layer, rather
/// than its layer's main action: a layer hears Enter for its main action only while no control has
/// the focus or a field does (`confirmsOnEnter`). Once for the whole application; again does
/// nothing.
void pressFocusedOnEnter(QApplication& application);

} // namespace tepali
