/*
 * Finds a control by its key and picks the point to tap from its type.
 */
#include "apps/tepali_pos/testing/tap_control.h"

#include <QCheckBox>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

void tapControl(const WidgetDriver& driver, const QString& key) {
    QWidget& control = driver.find(key);
    if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        // Near the left edge, at half the height: a box 40 high is tapped at (8, 20).
        driver.tap(*box, QPoint(8, box->height() / 2));
        return;
    }
    driver.tap(control);
}

} // namespace tepali::test
