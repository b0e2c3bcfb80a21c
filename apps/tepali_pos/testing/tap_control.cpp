#include "apps/tepali_pos/testing/tap_control.h"

#include <QCheckBox>
#include <QTest>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

void tapControl(const WidgetDriver& driver, const QString& key) {
    if (auto* box = qobject_cast<QCheckBox*>(&driver.find(key))) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        WidgetDriver::settle();
        return;
    }
    driver.tap(key);
}

} // namespace tepali::test
