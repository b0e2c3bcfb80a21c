#pragma once

class QWidget;

namespace tepali {

/// Takes a part off the screen and lets it go once the current event is over: a tap on one of its
/// own controls is often what redraws it. Nothing for none.
void discardLater(QWidget* part);

} // namespace tepali
