#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace tepali {

/// Opens the take-away name dialog over `context`'s window, prefilled with `currentName`, and
/// answers the text as typed, the empty text (remove the name) or nothing (cancelled).
QCoro::Task<std::optional<QString>> askTakeAwayName(QWidget* context, std::optional<QString> currentName);

} // namespace tepali
