#pragma once

#include <QString>

class QWidget;

namespace tepali::test {

/// The text of the floating message shown now over `root`, empty without one.
QString floatingMessage(const QWidget& root);

} // namespace tepali::test
