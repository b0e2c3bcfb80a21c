/*
 * Shows a widget under test in a window of its own and then works it from outside, finding buttons
 * by object name. `showWindow` has to run before the other helpers, since the lookups and
 * `message` go through `window`.
 */
#include "apps/tepali_pos/testing/order_layer_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/floating_message.h"

namespace tepali {

void OrderLayerTest::TearDown() {
    // The window goes first, so the layer in it is destroyed before the base fixture undoes its
    // own set-up.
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
    settle();
}

void OrderLayerTest::settle() {
    // Handling one event or deletion can post another, so the pair runs four times, at least 20 ms
    // of waiting in all.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(5);
    }
}

void OrderLayerTest::press(const QString& key) const {
    QPushButton* button = find(key);
    // A failed ASSERT leaves `press` but not the calling test, which goes on to its next
    // statement.
    ASSERT_NE(button, nullptr) << key.toStdString();
    button->click();
}

bool OrderLayerTest::enabled(const QString& key) const {
    const QPushButton* button = find(key);
    // EXPECT does not return, so the line below still has to guard against a null button and
    // answers false for it.
    EXPECT_NE(button, nullptr) << key.toStdString();
    return button && button->isEnabled();
}

QString OrderLayerTest::message() const {
    return test::floatingMessage(*window);
}

} // namespace tepali
