#pragma once

class QKeyEvent;
class QWidget;

namespace tepali {

/// Whether `event` is a hardware Enter that confirms `page` (a sheet or dialog): a press, not a
/// repeat, of Enter or the numeric pad's Enter with neither Control, Alt nor Meta held, while no
/// control has the focus or the focus is in a text field of `page`. A focused button or chip keeps
/// Enter for itself.
bool confirmsOnEnter(const QKeyEvent& event, const QWidget* page);

} // namespace tepali
