#include "tepali_ui/input/hidden_focus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

using test::WidgetDriver;

/// The theme drops the focus of a hidden field for the whole application.
using HiddenFocusTest = ThemedTest;

// A free text that hides while it is typed in (another reason chosen) leaves the focus on no control:
// the next Enter presses no button the person did not reach, whether the field hides alone or with
// the part that holds it. A layer that closes hands its focus on as before.
TEST_F(HiddenFocusTest, AFieldThatHidesGivesTheFocusToNoControl) {
    dropFocusOfHiddenFields(*qApp);
    enum class Hides { field, itsPart, theLayer };
    for (const Hides hides : {Hides::field, Hides::itsPart, Hides::theLayer}) {
        SCOPED_TRACE(static_cast<int>(hides));
        QWidget window;
        window.resize(400, 600);
        auto* page = new QLineEdit(&window);
        page->setObjectName(QStringLiteral("buscar"));
        window.show();
        QApplication::setActiveWindow(&window);
        page->setFocus(Qt::OtherFocusReason);
        WindowLayer layer(&window);
        auto* column = new QVBoxLayout(&layer);
        auto* part = new QWidget;
        auto* partColumn = new QVBoxLayout(part);
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("campo-motivo"));
        partColumn->addWidget(field);
        auto* confirm = new QPushButton(QStringLiteral("Anular producto"));
        confirm->setObjectName(QStringLiteral("confirmar-anulacion"));
        confirm->setFocusPolicy(Qt::TabFocus);
        column->addWidget(part);
        column->addWidget(confirm);
        layer.open();
        WidgetDriver driver{&window};
        WidgetDriver::settle();
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field->hasFocus());
        const QSignalSpy voided(confirm, &QPushButton::clicked);

        switch (hides) {
        case Hides::field:
            field->hide();
            break;
        case Hides::itsPart:
            part->hide();
            break;
        case Hides::theLayer:
            layer.reject();
            break;
        }
        WidgetDriver::settle();
        if (hides == Hides::theLayer) {
            EXPECT_EQ(QApplication::focusWidget(), page) << "the page takes its focus back";
            continue;
        }
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(!focus || WindowLayer::isScope(focus))
            << "the focus went to " << focus->objectName().toStdString();
        driver.pressKey(Qt::Key_Return);
        EXPECT_EQ(voided.count(), 0) << "Enter pressed a button nobody reached";
    }
}

} // namespace
} // namespace tepali
