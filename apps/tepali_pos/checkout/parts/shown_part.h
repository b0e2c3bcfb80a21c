#pragma once

class QWidget;

namespace tepali {

/// Shows or hides `part` of the payment sheet; a part that goes away takes the focus with it, rather
/// than Qt handing it to the next control (the main button, whose own Enter would leave the sheet's
/// "Enter cobra" deaf).
void showPart(QWidget* part, bool shown);

} // namespace tepali
