#pragma once

#include <QString>

namespace tepali::test {

class WidgetDriver;

/// Taps the shown control `key` through `driver` as a person does: a switch on its box, since its row is
/// wider than what takes a click; any other control at its middle.
void tapControl(const WidgetDriver& driver, const QString& key);

} // namespace tepali::test
