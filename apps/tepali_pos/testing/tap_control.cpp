#include "apps/tepali_pos/testing/tap_control.h"

#include <QCheckBox>
#include <QTest>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

void tapControl(const WidgetDriver& ui, const QString& key) {
    if (auto* box = qobject_cast<QCheckBox*>(&ui.find(key))) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        WidgetDriver::settle();
        return;
    }
    ui.tap(key);
}

} // namespace tepali::test
