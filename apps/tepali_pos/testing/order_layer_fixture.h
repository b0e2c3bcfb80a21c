#pragma once

#include <memory>

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"

namespace tepali {

/// A window for an order layer and what its cases do with it: press a button by key, read whether it
/// acts, read the floating message shown.
class OrderLayerTest : public PosThemedTest {
protected:
    void TearDown() override;

    /// A new window of 900 by `height` holding `layer`, shown.
    void showWindow(QWidget* layer, int height = 700);
    /// Lets the events run and the deleted widgets go.
    static void settle();

    template <typename T = QPushButton> T* find(const QString& key) const {
        return window->findChild<T*>(key);
    }
    /// Presses the button `key`; a missing button fails the case.
    void press(const QString& key) const;
    bool enabled(const QString& key) const;
    /// The floating message shown now, empty without one.
    QString message() const;

    std::unique_ptr<QWidget> window;
};

} // namespace tepali
