#pragma once

#include <functional>

#include <QString>

class QAbstractButton;

namespace tepali {

/// A small icon button with a close mark and `tooltip`, as large as a finger.
QAbstractButton* closeIconButton(const QString& tooltip, std::function<void()> onClick);

} // namespace tepali
