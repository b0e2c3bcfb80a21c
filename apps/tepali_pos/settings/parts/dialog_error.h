#pragma once

#include <QString>

class QLabel;

namespace tepali {

/// The hidden label in bold problem red where a settings dialog shows why "Guardar" did not pass.
QLabel* dialogErrorLabel(const QString& key);

/// Shows `text` in the label, or hides it for the empty text.
void showDialogError(QLabel* label, const QString& text);

} // namespace tepali
