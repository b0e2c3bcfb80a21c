/*
 * Finds a menu entry by its object name, triggers it as a click would and lets the queued events
 * run; a key that no entry bears fails the test.
 */
#include "apps/tepali_pos/sale/testing/ticket_menu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "apps/tepali_pos/sale/ticket/ticket_panel.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

void chooseInTicketMenu(const WidgetDriver& driver, const QString& key) {
    for (QAction* action : driver.child<TicketPanel>().menu()->actions()) {
        if (action->objectName() == key) {
            action->trigger();
            WidgetDriver::settle();
            return;
        }
    }
    ADD_FAILURE() << key.toStdString();
}

} // namespace tepali::test
