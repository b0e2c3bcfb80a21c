#pragma once

#include <QTest>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// Waits until `condition` holds, up to the driver's ceiling of seconds; answers whether it does. A
/// busy machine makes the wait longer, never the test wrong.
template <typename Condition> [[nodiscard]] bool waitUntil(Condition condition) {
    return QTest::qWaitFor(condition, static_cast<int>(WidgetDriver::kCeiling.count()));
}

} // namespace tepali::test
