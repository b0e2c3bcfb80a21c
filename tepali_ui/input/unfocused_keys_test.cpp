#include "tepali_ui/input/unfocused_keys.h"

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

using test::WidgetDriver;
using UnfocusedKeysTest = ThemedTest;

/// Whether `field` is drawn with its border in the colour of the focus, in the middle of its left edge.
bool drawnFocused(QLineEdit& field) {
    const QColor edge = field.grab().toImage().pixelColor(1, field.height() / 2);
    return edge == QColor::fromRgba(TepaliColors::kBrandPurple);
}

/// Whether `field` is drawn with the selection's colour behind part of its text.
bool drawnSelected(QLineEdit& field) {
    const QImage drawn = field.grab().toImage();

    const QColor selection = QColor::fromRgba(TepaliColors::kBrandPurple);
    for (int x = 16; x < drawn.width() - 16; ++x) {
        if (drawn.pixelColor(x, drawn.height() / 2) == selection) {
            return true;
        }
    }
    return false;
}

// The field that takes the keys typed with nothing focused is drawn as the focused one is, its whole
// text selected as the claim places it: only while nothing else holds the focus and no layer covers
// it, the view's resumed field before a layer's rule, and never once its claimant is gone. Any other
// field draws no selection, whatever the program selected in it.
TEST_F(UnfocusedKeysTest, TheFieldTakingTheKeysIsDrawnAsFocused) {
    QWidget window;
    window.resize(400, 600);
    auto* column = new QVBoxLayout(&window);
    auto* received = new QLineEdit(QStringLiteral("36.00"));
    auto* amount = new QLineEdit(QStringLiteral("20.00"));
    auto* charge = new QPushButton(QStringLiteral("Cobrar"));
    charge->setFocusPolicy(Qt::TabFocus);
    column->addWidget(received);
    column->addWidget(amount);
    column->addWidget(charge);
    window.show();
    QApplication::setActiveWindow(&window);
    WidgetDriver::settle();
    // Opening the window focused its first field: nothing holds the focus now, as on a phone's sheet.
    received->clearFocus();
    auto sheet = std::make_unique<QObject>();
    bool cash = true;
    takeUnfocusedKeys(
        sheet.get(), received, UnfocusedKeys::layerRule, [&cash] { return cash; },
        [](QLineEdit& field) { field.selectAll(); });
    amount->selectAll();
    WidgetDriver::settle();
    EXPECT_TRUE(drawnFocused(*received));
    EXPECT_TRUE(drawnSelected(*received)) << "the digit replaces it whole";
    EXPECT_FALSE(drawnFocused(*amount));
    EXPECT_FALSE(drawnSelected(*amount)) << "the program's selection shows only where the keys go";

    charge->setFocus(Qt::TabFocusReason);
    WidgetDriver::settle();
    EXPECT_FALSE(drawnFocused(*received)) << "a control reached with Tab has the keys";
    EXPECT_FALSE(drawnSelected(*received));
    charge->clearFocus();
    WidgetDriver::settle();
    EXPECT_TRUE(drawnFocused(*received));

    cash = false;
    unfocusedKeysChanged();
    WidgetDriver::settle();
    EXPECT_FALSE(drawnFocused(*received)) << "the rule no longer sends it the keys";
    cash = true;
    unfocusedKeysChanged();
    WidgetDriver::settle();

    bool waits = true;
    auto view = std::make_unique<QObject>();
    takeUnfocusedKeys(
        view.get(), amount, UnfocusedKeys::resumed, [&waits] { return waits; },
        [](QLineEdit& field) { field.setCursorPosition(2); });
    WidgetDriver::settle();
    EXPECT_TRUE(drawnFocused(*amount)) << "the field the view set aside has the keys first";
    EXPECT_FALSE(drawnSelected(*amount)) << "the key goes on where the cursor was";
    EXPECT_FALSE(drawnFocused(*received));
    view.reset();
    unfocusedKeysChanged();
    WidgetDriver::settle();
    EXPECT_FALSE(drawnFocused(*amount)) << "its claimant is gone";
    EXPECT_TRUE(drawnFocused(*received));

    {
        WindowLayer question(&window);
        (new QVBoxLayout(&question))->addWidget(new QPushButton(QStringLiteral("Cancelar")));
        question.open();
        WidgetDriver::settle();
        EXPECT_FALSE(drawnFocused(*received)) << "a question over the field takes the keys";
        question.reject();
        WidgetDriver::settle();
    }
    EXPECT_TRUE(drawnFocused(*received));
    sheet.reset();
    unfocusedKeysChanged();
    WidgetDriver::settle();
    EXPECT_FALSE(drawnFocused(*received));
}

} // namespace
} // namespace tepali
