/*
 * Puts an order layer in a window of its own, and reads its buttons and floating message from
 * there.
 */
#include "apps/tepali_pos/orders/testing/order_layer_fixture.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/testing/floating_message.h"

namespace tepali {

void OrderLayerTest::TearDown() {
    // The layer, reparented to the window by its layout, is deleted here, before the base
    // teardown.
    window.reset();
    PosThemedTest::TearDown();
}

void OrderLayerTest::showWindow(QWidget* layer, int height) {
    window = std::make_unique<QWidget>();
    window->resize(900, height);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(layer);
    window->show();
    driver.settle();
}

bool OrderLayerTest::enabled(const QString& key) const {
    return driver.child<QPushButton>(key).isEnabled();
}

QString OrderLayerTest::message() const {
    return test::floatingMessage(*window);
}

} // namespace tepali
