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

/// Where the text of the field came from before the person comes to it.
enum class Origin {
    /// Written by the program before the field had the focus.
    written,
    /// Written by the program while the field had the focus, its cursor at the end.
    writtenFocused,
    /// The same text written again by the program after the person moved the cursor in it.
    writtenAgain,
    /// Typed by the person, who then left the field.
    typed,
    /// Typed by the person, who stayed in the field.
    typedFocused,
};

// Text the program wrote into the field gives way to the first key, whichever way the focus reaches
// it and whether it had the focus already; a tap in text the person typed places the cursor, and
// the focus back from the field's own menu leaves it where the person put it.
TEST(WholeTextFocusTest, TheFirstKeyReplacesWhatTheProgramWrote) {
    const auto tapRight = [](QLineEdit& field, QLineEdit&, WidgetDriver& driver) {
        driver.tapThrough(field, QPoint(field.width() - 4, 10));
    };
    const auto tapStart = [](QLineEdit& field, QLineEdit&, WidgetDriver& driver) {
        driver.tapThrough(field, QPoint(4, 10));
    };
    const auto tab = [](QLineEdit&, QLineEdit&, WidgetDriver& driver) { driver.pressKey(Qt::Key_Tab); };
    const auto tabBack = [](QLineEdit&, QLineEdit&, WidgetDriver& driver) {
        driver.pressKey(Qt::Key_Backtab);
    };
    const auto program = [](QLineEdit& field, QLineEdit&, WidgetDriver&) {
        field.setFocus(Qt::OtherFocusReason);
    };
    const auto windowAgain = [](QLineEdit& field, QLineEdit&, WidgetDriver&) {
        field.setFocus(Qt::ActiveWindowFocusReason);
    };
    const auto typing = [](QLineEdit&, QLineEdit&, WidgetDriver&) {};
    const auto ownMenu = [](QLineEdit& field, QLineEdit& other, WidgetDriver&) {
        field.setCursorPosition(2);
        other.setFocus(Qt::PopupFocusReason);
        field.setFocus(Qt::PopupFocusReason);
    };
    const struct {
        const char* name;
        Origin origin;
        std::function<void(QLineEdit& field, QLineEdit& other, WidgetDriver& driver)> comes;
        QString typed;
    } cases[] = {
        {"a tap right of the text", Origin::written, tapRight, "5"},
        {"a tap at the start of its text", Origin::written, tapStart, "5"},
        {"Tab", Origin::written, tab, "5"},
        {"Tab back", Origin::written, tabBack, "5"},
        {"the program", Origin::written, program, "5"},
        {"the window again", Origin::written, windowAgain, "5"},
        {"typing on", Origin::writtenFocused, typing, "5"},
        {"a tap right of the text while it has the focus", Origin::writtenFocused, tapRight, "5"},
        {"a tap at the start while it has the focus", Origin::writtenFocused, tapStart, "5"},
        {"typing on", Origin::writtenAgain, typing, "5"},
        {"a tap at the start", Origin::writtenAgain, tapStart, "5"},
        {"back from its own menu", Origin::writtenFocused, ownMenu, "525.00"},
        {"a tap right of the text", Origin::typed, tapRight, "52.005"},
        {"a tap at the start of its text", Origin::typed, tapStart, "552.00"},
        {"Tab", Origin::typed, tab, "5"},
        {"typing on", Origin::typedFocused, typing, "52.005"},
        {"a tap at the start while it has the focus", Origin::typedFocused, tapStart, "552.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* other = new QLineEdit;
        auto* field = new QLineEdit;
        column->addWidget(other);
        column->addWidget(field);
        selectWholeOnFocus(field);
        selectWholeOnFocus(field);
        window.resize(300, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        WidgetDriver driver{&window};
        WidgetDriver::settle();
        switch (c.origin) {
        case Origin::written:
            field->setText(QStringLiteral("52.00"));
            other->setFocus(Qt::OtherFocusReason);
            break;
        case Origin::writtenFocused:
            field->setFocus(Qt::OtherFocusReason);
            field->setText(QStringLiteral("52.00"));
            break;
        case Origin::writtenAgain:
            field->setText(QStringLiteral("52.00"));
            field->setFocus(Qt::OtherFocusReason);
            driver.pressKey(Qt::Key_End);
            showWritten(field, QStringLiteral("52.00"));
            break;
        case Origin::typed:
        case Origin::typedFocused:
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(field, QStringLiteral("52.00"));
            if (c.origin == Origin::typed) {
                other->setFocus(Qt::OtherFocusReason);
            }
            break;
        }
        WidgetDriver::settle();

        c.comes(*field, *other, driver);
        ASSERT_TRUE(field->hasFocus());
        driver.pressKey(Qt::Key_5);
        EXPECT_EQ(field->text(), c.typed);
    }
}

} // namespace
} // namespace tepali
