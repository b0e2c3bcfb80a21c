#pragma once

#include <memory>

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {

/// A window for an order layer and what its cases do with it: reach its widgets by key, read whether
/// a button acts, read the floating message shown.
class OrderLayerTest : public PosThemedTest {
protected:
    void TearDown() override;

    /// A new window of 900 by `height` holding `layer`, shown.
    void showWindow(QWidget* layer, int height = 700);
    /// Whether the button `key`, shown or not, acts; a missing button fails the case.
    bool enabled(const QString& key) const;
    /// The floating message shown now, empty without one.
    QString message() const;

    std::unique_ptr<QWidget> window;
    test::WidgetDriver driver;
};

} // namespace tepali
