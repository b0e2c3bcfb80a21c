#pragma once

#include <QString>

class QWidget;

namespace tepali {

/// A section label of the payment sheet: capitals, small, extra bold, muted, spaced out, more room
/// above than below.
QWidget* sectionLabel(const QString& text);

} // namespace tepali
