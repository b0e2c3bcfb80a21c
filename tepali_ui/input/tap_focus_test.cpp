#include "tepali_ui/input/tap_focus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/tepali_switch.h"

namespace tepali {
namespace {

using test::WidgetDriver;

// A tap on a switch or a button leaves the focus where it was, so that Enter still reaches the
// layer's main action; a field takes the focus to be typed in, and Tab still reaches the button. The
// application already holds other objects, as it does once the program runs.
TEST(TapFocusTest, ATapGivesTheFocusOnlyToAField) {
    QObject other(qApp);
    keepTapFocusOnFields(*qApp);
    keepTapFocusOnFields(*qApp);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("recibido"));
    auto* print = new TepaliSwitch;
    print->setObjectName(QStringLiteral("imprimir-recibo"));
    auto* charge = new QPushButton(QStringLiteral("Cobrar"));
    charge->setObjectName(QStringLiteral("cobrar"));
    column->addWidget(field);
    column->addWidget(print);
    column->addWidget(charge);
    window.show();
    WidgetDriver driver{&window};
    WidgetDriver::settle();

    driver.tapThrough(*field);
    EXPECT_EQ(QApplication::focusWidget(), field);
    for (QWidget* tapped : {static_cast<QWidget*>(print), static_cast<QWidget*>(charge)}) {
        driver.tapThrough(*tapped);
        EXPECT_EQ(QApplication::focusWidget(), field) << tapped->objectName().toStdString();
    }
    charge->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), charge) << "Tab still reaches a button";
}

} // namespace
} // namespace tepali
