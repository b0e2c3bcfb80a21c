#pragma once

class QWidget;

namespace tepali::test {

/// Draws one long stroke across the signature pad `pad`, as a finger signs the cash close.
void drawSignature(QWidget& pad);

} // namespace tepali::test
