#pragma once

class QApplication;

namespace tepali {

/// Makes a tap give the focus only to a field: a button, a chip, a switch or a tile keeps only the
/// focus Tab gives, so that a control the cashier tapped never keeps Enter from its layer's main
/// action, while a control reached with Tab still keeps its own Enter. Lists and scroll areas keep
/// theirs. Once for the whole application; again does nothing.
void keepTapFocusOnFields(QApplication& application);

} // namespace tepali
