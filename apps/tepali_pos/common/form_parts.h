#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tepali {

/// Adds a caption over a new text field ("key") and, when given, a muted help line under it;
/// answers the field.
QLineEdit* addFormField(QVBoxLayout* column, const QString& caption, const QString& key,
                        const QString& help = {});

/// A bold wrapping message line ("key") in `color`, hidden until it has a text.
QLabel* formMessage(const QString& key, QRgb color);

/// Shows `text` in the message line, or hides it for an empty text.
void setFormMessage(QLabel* message, const QString& text);

} // namespace tepali
