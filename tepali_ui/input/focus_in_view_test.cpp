#include "tepali_ui/input/focus_in_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::WidgetDriver;

// The field being typed into is one the person sees: pushed below the fold by a row added above it,
// or scrolled away, it gives up the focus; a row that leaves it in view does not take it.
TEST(FocusInViewTest, AFieldOutOfSightGivesUpTheFocus) {
    const struct {
        const char* name;
        int addedAbove;
        int scrolledBy;
        bool keepsFocus;
    } cases[] = {
        {"a short row added above", 40, 0, true},
        {"a row that pushes it below the fold", 200, 0, false},
        {"scrolled half away", 0, 130, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        scroll.resize(300, 200);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* added = new QPushButton(QStringLiteral("Parte"));
        added->setFixedHeight(c.addedAbove);
        added->hide();
        column->addWidget(added);
        auto* tiles = new QPushButton(QStringLiteral("Efectivo"));
        tiles->setFixedHeight(100);
        column->addWidget(tiles);
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("recibido"));
        field->setFixedHeight(48);
        column->addWidget(field);
        column->addSpacing(400);
        scroll.setWidget(body);
        keepFocusOnlyInView(field);
        scroll.show();
        WidgetDriver::settle();
        scroll.activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        WidgetDriver::settle();
        ASSERT_TRUE(field->hasFocus());

        if (c.addedAbove > 0) {
            added->show();
        }
        scroll.verticalScrollBar()->setValue(c.scrolledBy);
        WidgetDriver::settle();
        EXPECT_EQ(field->hasFocus(), c.keepsFocus);
        EXPECT_EQ(isWholeInView(field), c.keepsFocus);
    }
}

} // namespace
} // namespace tepali
