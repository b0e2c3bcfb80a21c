/*
 * Shows a `PosFlow` in the fixture's window before each test and rejects the visible dialogs after
 * it, with the base fixture set up first and torn down last.
 */
#include "apps/tepali_pos/shell/testing/demo_shell_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

#include "apps/tepali_pos/shell/pos_flow.h"

namespace tepali {

void DemoShellTest::SetUp() {
    PosThemedTest::SetUp();
    flow = new PosFlow(data, alarm);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes `window` the flow's parent, so the window deletes it.
    layout->addWidget(flow);
    window.resize(windowSize());
    window.show();
    QApplication::setActiveWindow(&window);
    test::WidgetDriver::settle();
}

void DemoShellTest::TearDown() {
    // The flows still awaiting a dialog end before the shell goes.
    for (QDialog* open : window.findChildren<QDialog*>()) {
        if (open->isVisible()) {
            open->reject();
        }
    }
    test::WidgetDriver::settle();
    PosThemedTest::TearDown();
}

} // namespace tepali
