#include "tepali_ui/input/whole_text_focus.h"

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::WidgetDriver;

// A field holding what the program wrote takes the first key typed as a new text whichever way the
// focus reaches it; a tap in it while it has the focus, or the focus back from its own menu, leaves
// the cursor where the person put it.
TEST(WholeTextFocusTest, TheFirstKeyReplacesWhatTheFieldHolds) {
    const struct {
        const char* name;
        std::function<void(QLineEdit& field, QLineEdit& other, WidgetDriver& driver)> focus;
        QString typed;
    } cases[] = {
        {"a tap", [](QLineEdit& field, QLineEdit&, WidgetDriver& driver) { driver.tapThrough(field); }, "5"},
        {"a tap at the start of its text",
         [](QLineEdit& field, QLineEdit&, WidgetDriver& driver) { driver.tapThrough(field, QPoint(4, 10)); },
         "5"},
        {"Tab", [](QLineEdit&, QLineEdit&, WidgetDriver& driver) { driver.pressKey(Qt::Key_Tab); }, "5"},
        {"Tab back", [](QLineEdit&, QLineEdit&, WidgetDriver& driver) { driver.pressKey(Qt::Key_Backtab); },
         "5"},
        {"the program",
         [](QLineEdit& field, QLineEdit&, WidgetDriver&) { field.setFocus(Qt::OtherFocusReason); }, "5"},
        {"the window again",
         [](QLineEdit& field, QLineEdit&, WidgetDriver&) { field.setFocus(Qt::ActiveWindowFocusReason); },
         "5"},
        {"a tap while it has the focus",
         [](QLineEdit& field, QLineEdit&, WidgetDriver& driver) {
             field.setFocus(Qt::OtherFocusReason);
             driver.tapThrough(field, QPoint(field.width() - 4, 10));
         },
         "52.005"},
        {"back from its own menu",
         [](QLineEdit& field, QLineEdit& other, WidgetDriver&) {
             field.setFocus(Qt::OtherFocusReason);
             field.setCursorPosition(2);
             other.setFocus(Qt::PopupFocusReason);
             field.setFocus(Qt::PopupFocusReason);
         },
         "525.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* other = new QLineEdit;
        auto* field = new QLineEdit(QStringLiteral("52.00"));
        column->addWidget(other);
        column->addWidget(field);
        selectWholeOnFocus(field);
        selectWholeOnFocus(field);
        window.resize(300, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        other->setFocus(Qt::OtherFocusReason);
        WidgetDriver driver{&window};
        WidgetDriver::settle();

        c.focus(*field, *other, driver);
        ASSERT_TRUE(field->hasFocus());
        driver.pressKey(Qt::Key_5);
        EXPECT_EQ(field->text(), c.typed);
    }
}

} // namespace
} // namespace tepali
