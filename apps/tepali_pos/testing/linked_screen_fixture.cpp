/*
 * Puts a linked device behind the cash screens' window and offers shortcuts that change the
 * business or count its calls. Work on the model is awaited, so a test continues with it finished.
 */
#include "apps/tepali_pos/testing/linked_screen_fixture.h"

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

void LinkedScreenTest::SetUp() {
    CashScreenTest::SetUp();
    linked = &device.start();
    awaitTask(linked->refresh());
}

void LinkedScreenTest::TearDown() {
    CashScreenTest::TearDown();
    // The window outlives the device's model as a member of the base: its screens go first.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    WidgetDriver::settle();
}

void LinkedScreenTest::openLinkedCash(qint64 cents) {
    awaitTask(linked->cash().openCash(Money(cents), LinkedPos::admin()));
    WidgetDriver::settle();
}

void LinkedScreenTest::issueBoletas() {
    // The row changes only the backend; the refresh below brings it to the device.
    business.putRow(
        QStringLiteral("businesses"),
        Json{{"id", LinkedBusiness::businessId}, {"name", "Cevichería Rosa"}, {"einvoice_boleta", true}});
    awaitTask(linked->refresh());
}

int LinkedScreenTest::callsTo(const QString& name) const {
    // Takes the bare function name, as the path prefix is added here.
    return static_cast<int>(business.server.requestsTo(QStringLiteral("/rest/v1/rpc/") + name).size());
}

} // namespace tepali::test
