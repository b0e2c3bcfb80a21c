#include "tepali_ui/input/focus_in_view.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/input/whole_text_focus.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"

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
        // Plain blocks, not buttons: under the theme's style sheet, which an earlier test in the
        // same program may have left on the application, a button keeps the theme's height.
        auto* added = new QWidget;
        added->setFixedHeight(c.addedAbove);
        added->hide();
        column->addWidget(added);
        auto* tiles = new QWidget;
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

// What the person typed is not lost to the view taking the focus: the next key that types while
// nothing holds the focus brings the field back into sight and goes on in it, where they left it.
// A tap on another control, another field taking the focus or the program writing the field is the
// person moving on: the key is then left to others and the field keeps its text.
TEST(FocusInViewTest, TypingGoesOnInTheFieldTheViewTookTheFocusFrom) {
    struct Scene {
        QWidget window;
        QScrollArea* scroll = new QScrollArea(&window);
        QPushButton* tiles = new QPushButton(QStringLiteral("Efectivo"));
        QLineEdit* field = new QLineEdit;
        QLineEdit* other = new QLineEdit;
        QLabel* caption = new QLabel(QStringLiteral("Recibido"));
        /// A question over the window's layer, opened and answered at once: the focus goes to it and
        /// comes back to the layer.
        void askAndAnswer() {
            WindowLayer question(&window);
            auto* column = new QVBoxLayout(&question);
            column->addWidget(new QPushButton(QStringLiteral("Aplicar")));
            question.open();
            WidgetDriver::settle();
            question.accept();
            WidgetDriver::settle();
        }
    };
    const struct {
        const char* name;
        std::function<void(Scene&, const WidgetDriver&)> meanwhile;
        Qt::Key key;
        QString text;
        /// The field has the focus back and shows whole.
        bool resumed;
    } cases[] = {
        {"a digit", [](Scene&, const WidgetDriver&) {}, Qt::Key_3, QStringLiteral("73"), true},
        {"Backspace", [](Scene&, const WidgetDriver&) {}, Qt::Key_Backspace, QString(), true},
        {"a tap on the scroll bar",
         [](Scene& scene, const WidgetDriver& driver) {
             driver.tap(*scene.scroll->verticalScrollBar(), QPoint(4, 4));
         },
         Qt::Key_3, QStringLiteral("73"), true},
        {"a tap on a label", [](Scene& scene, const WidgetDriver& driver) { driver.tap(*scene.caption); },
         Qt::Key_3, QStringLiteral("73"), true},
        {"a tap on another control",
         [](Scene& scene, const WidgetDriver& driver) { driver.tap(*scene.tiles); }, Qt::Key_3,
         QStringLiteral("7"), false},
        {"another field focused",
         [](Scene& scene, const WidgetDriver&) {
             scene.other->setFocus(Qt::OtherFocusReason);
             scene.other->clearFocus();
         },
         Qt::Key_3, QStringLiteral("7"), false},
        {"the field written anew",
         [](Scene& scene, const WidgetDriver&) { scene.field->setText(QStringLiteral("20")); }, Qt::Key_3,
         QStringLiteral("20"), false},
        {"a tap on a control that opens a question over the layer, answered",
         [](Scene& scene, const WidgetDriver& driver) {
             QObject::connect(scene.tiles, &QPushButton::clicked, &scene.window,
                              [&scene] { scene.askAndAnswer(); });
             driver.tap(*scene.tiles);
         },
         Qt::Key_3, QStringLiteral("73"), true},
        {"an amount the program writes anew",
         [](Scene& scene, const WidgetDriver&) {
             selectWholeOnFocus(scene.field);
             scene.field->setText(QStringLiteral("20.00"));
         },
         Qt::Key_3, QStringLiteral("3"), true},
        {"a tap on a control whose question writes the amount anew",
         [](Scene& scene, const WidgetDriver& driver) {
             selectWholeOnFocus(scene.field);
             QObject::connect(scene.tiles, &QPushButton::clicked, &scene.window, [&scene] {
                 scene.askAndAnswer();
                 scene.field->setText(QStringLiteral("45.00"));
             });
             driver.tap(*scene.tiles);
         },
         Qt::Key_3, QStringLiteral("3"), true},
        {"a tap on a control that writes the amount anew",
         [](Scene& scene, const WidgetDriver& driver) {
             selectWholeOnFocus(scene.field);
             QObject::connect(scene.tiles, &QPushButton::clicked, &scene.window,
                              [&scene] { scene.field->setText(QStringLiteral("45.00")); });
             driver.tap(*scene.tiles);
         },
         Qt::Key_3, QStringLiteral("45.00"), false},
        {"a key that does not type", [](Scene&, const WidgetDriver&) {}, Qt::Key_Escape, QStringLiteral("7"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.window.resize(300, 200);
        scene.scroll->setGeometry(0, 0, 300, 200);
        scene.scroll->setWidgetResizable(true);
        // As the program's scroll areas: a tap on the bar leaves the focus where it was.
        scene.scroll->setFocusPolicy(Qt::NoFocus);
        // As the theme makes every control but a field: a tap gives it no focus.
        scene.tiles->setFocusPolicy(Qt::TabFocus);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addWidget(scene.tiles);
        column->addWidget(scene.caption);
        scene.field->setFixedHeight(48);
        column->addWidget(scene.field);
        column->addWidget(scene.other);
        column->addSpacing(600);
        scene.scroll->setWidget(body);
        keepFocusOnlyInView(scene.field);
        scene.window.show();
        const WidgetDriver driver(&scene.window);
        WidgetDriver::settle();
        scene.window.activateWindow();
        scene.field->setFocus(Qt::OtherFocusReason);
        driver.pressKey(Qt::Key_7);
        ASSERT_EQ(scene.field->text(), QStringLiteral("7"));

        scene.scroll->verticalScrollBar()->setValue(300);
        WidgetDriver::settle();
        ASSERT_FALSE(scene.field->hasFocus());
        c.meanwhile(scene, driver);
        driver.pressKey(c.key);
        EXPECT_EQ(scene.field->text(), c.text);
        EXPECT_EQ(scene.field->hasFocus(), c.resumed);
        EXPECT_EQ(isWholeInView(scene.field), c.resumed);
    }
}

} // namespace
} // namespace tepali
