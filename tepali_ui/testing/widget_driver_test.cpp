#include "tepali_ui/testing/widget_driver.h"

#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {
namespace {

/// A shown window with a shown button "guardar", a hidden button "borrar" and a field "nombre".
class WidgetDriverTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        for (const char* key : {"guardar", "borrar"}) {
            auto* button = new QPushButton(QString::fromLatin1(key));
            button->setObjectName(QString::fromLatin1(key));
            column->addWidget(button);
        }
        field->setObjectName(QStringLiteral("nombre"));
        column->addWidget(field);
        window.resize(400, 300);
        window.show();
        driver.child(QStringLiteral("borrar")).hide();
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    WidgetDriver driver{&window};
};

// A person scrolls a control into view before tapping it, no further than needed, through every
// scroll area around it.
TEST_F(WidgetDriverTest, ReachingAControlScrollsItWholeIntoView) {
    auto* outer = new QScrollArea;
    outer->setFixedHeight(120);
    auto* page = new QWidget;
    page->setFixedSize(300, 500);
    auto* inner = new QScrollArea(page);
    inner->setGeometry(0, 300, 280, 100);
    auto* list = new QWidget;
    list->setFixedSize(260, 400);
    auto* far = new QPushButton(QStringLiteral("Lejos"), list);
    far->setGeometry(10, 300, 100, 48);
    auto* near = new QPushButton(QStringLiteral("Cerca"), page);
    near->setGeometry(10, 10, 100, 48);
    inner->setWidget(list);
    outer->setWidget(page);
    qobject_cast<QVBoxLayout*>(window.layout())->addWidget(outer);
    WidgetDriver::settle();

    driver.reach(*near);
    EXPECT_EQ(outer->verticalScrollBar()->value(), 0) << "already in view";
    driver.reach(*far);
    const QRect shown(far->mapTo(outer->viewport(), QPoint()), far->size());
    EXPECT_TRUE(outer->viewport()->rect().contains(shown)) << shown.y();
    EXPECT_EQ(shown.bottom(), outer->viewport()->height() - 1) << "no further than needed";
}

TEST_F(WidgetDriverTest, AMissingOrHiddenKeyFailsWithTheShownKeys) {
    const struct {
        const char* name;
        std::function<void()> reach;
        const char* asked;
    } cases[] = {
        {"find a missing key", [&] { driver.find(QStringLiteral("cobrar")); }, "«cobrar»"},
        {"find a hidden key", [&] { driver.find(QStringLiteral("borrar")); }, "«borrar»"},
        {"find of another type", [&] { driver.find<QLineEdit>(QStringLiteral("guardar")); }, "«guardar»"},
        {"tap a hidden key", [&] { driver.tap(QStringLiteral("borrar")); }, "«borrar»"},
        {"type into a missing key", [&] { driver.type(QStringLiteral("apellido"), QStringLiteral("x")); },
         "«apellido»"},
        {"press on a missing key", [&] { driver.press(QStringLiteral("apellido"), Qt::Key_Return); },
         "«apellido»"},
    };
    QSignalSpy erased(&driver.child<QPushButton>(QStringLiteral("borrar")), &QPushButton::clicked);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.reach();
            ADD_FAILURE() << "no failure";
        } catch (const WidgetNotFound& failure) {
            const std::string said = failure.what();
            EXPECT_NE(said.find(c.asked), std::string::npos) << said;
            EXPECT_TRUE(said.ends_with("Shown: nombre, guardar")) << said;
        }
    }
    EXPECT_EQ(erased.count(), 0) << "a hidden button is never clicked";
}

TEST_F(WidgetDriverTest, ActionsReachTheShownWidget) {
    QSignalSpy saved(&driver.find<QPushButton>(QStringLiteral("guardar")), &QPushButton::clicked);
    QSignalSpy entered(field, &QLineEdit::returnPressed);
    driver.tap(QStringLiteral("guardar"));
    driver.type(QStringLiteral("nombre"), QStringLiteral("Rosa"));
    driver.press(QStringLiteral("nombre"), Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("Rosa"));
    EXPECT_EQ(entered.count(), 1);
}

// Dialogs are layers inside the window: the one on top is the one a person reaches, even when the
// page under it has a control of the same key.
TEST_F(WidgetDriverTest, WaitsFollowALayerOpenedAndClosedLater) {
    WindowLayer layer(&window);
    auto* confirm = new QPushButton(QStringLiteral("Guardar"), &layer);
    confirm->setObjectName(QStringLiteral("guardar"));
    QSignalSpy confirmed(confirm, &QPushButton::clicked);
    EXPECT_FALSE(driver.isShown(QStringLiteral("confirmar-capa")));
    layer.setObjectName(QStringLiteral("confirmar-capa"));

    QTimer::singleShot(50, &layer, [&] { layer.open(); });
    EXPECT_EQ(&driver.waitShown<WindowLayer>(QStringLiteral("confirmar-capa")), &layer);
    EXPECT_EQ(&driver.find(QStringLiteral("guardar")), confirm);
    driver.tap(QStringLiteral("guardar"));
    EXPECT_EQ(confirmed.count(), 1);

    QTimer::singleShot(50, &layer, [&] { layer.close(); });
    driver.waitGone(QStringLiteral("confirmar-capa"));
    EXPECT_FALSE(layer.isVisible());
    EXPECT_NE(&driver.find(QStringLiteral("guardar")), confirm);
}

TEST_F(WidgetDriverTest, OtherWindowsAreSearchedToo) {
    QWidget other;
    auto* print = new QPushButton(QStringLiteral("Imprimir"), &other);
    print->setObjectName(QStringLiteral("imprimir"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("imprimir")));
    other.show();
    EXPECT_EQ(&driver.find(QStringLiteral("imprimir")), print);
    EXPECT_EQ(&WidgetDriver().find(QStringLiteral("guardar")), &driver.find(QStringLiteral("guardar")));
}

// A finger taps what the window shows at the control's middle: a control something lies over does
// not take the tap, and the driver says what would have.
TEST_F(WidgetDriverTest, ATapThroughTheWindowReachesOnlyWhatShowsThere) {
    auto& save = driver.find<QPushButton>(QStringLiteral("guardar"));
    QSignalSpy saved(&save, &QPushButton::clicked);
    driver.tapThrough(save);
    EXPECT_EQ(saved.count(), 1);

    auto* footer = new QWidget(&window);
    footer->setObjectName(QStringLiteral("pie"));
    footer->setGeometry(save.geometry().adjusted(-4, -4, 4, 4));
    footer->show();
    try {
        driver.tapThrough(save);
        ADD_FAILURE() << "no failure";
    } catch (const TapMissed& missed) {
        EXPECT_EQ(std::string(missed.what()),
                  "A tap at the middle of «guardar» QPushButton lands on «pie» QWidget instead.");
    }
    EXPECT_EQ(saved.count(), 1);
    // A click sent to the widget itself goes through whatever covers it.
    driver.tap(save);
    EXPECT_EQ(saved.count(), 2);
}

// A key pressed on the window goes where the keyboard sends it: to the focused control.
TEST_F(WidgetDriverTest, AKeyGoesToTheFocusedControl) {
    QSignalSpy entered(field, &QLineEdit::returnPressed);
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(entered.count(), 0);
    field->setFocus(Qt::OtherFocusReason);
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
}

// Resting runs a slide to its end and leaves a spinner turning.
TEST_F(WidgetDriverTest, RestRunsEveryAnimationThatEndsToItsEnd) {
    auto& save = driver.find<QPushButton>(QStringLiteral("guardar"));
    auto* slide = new QPropertyAnimation(&save, "minimumHeight", &window);
    slide->setDuration(60000);
    slide->setStartValue(save.minimumHeight());
    slide->setEndValue(90);
    QSignalSpy ended(slide, &QAbstractAnimation::finished);
    auto* spinner = new QVariantAnimation(&window);
    spinner->setDuration(1000);
    spinner->setStartValue(0);
    spinner->setEndValue(360);
    spinner->setLoopCount(-1);
    slide->start();
    spinner->start();
    WidgetDriver::rest();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(save.minimumHeight(), 90);
    EXPECT_EQ(spinner->state(), QAbstractAnimation::Running);
}

// Each shown window and pop-up has its own top layer.
TEST_F(WidgetDriverTest, EveryShownWindowHasItsTopLayer) {
    WindowLayer layer(&window);
    layer.open();
    QWidget other;
    other.show();
    QWidget hidden;
    WidgetDriver::settle();
    EXPECT_EQ(driver.topLayers(), (QList<QWidget*>{&layer, &other}));
}

// A widget made for a screen but never placed has no parent: whatever its key, a person cannot
// reach it, and neither does the driver, not even for a test that reads a hidden widget.
TEST_F(WidgetDriverTest, AParentlessWidgetNeverShownIsNotReached) {
    QLineEdit strayField;
    strayField.setObjectName(QStringLiteral("nombre"));
    QPushButton strayButton(QStringLiteral("Resumen"));
    strayButton.setObjectName(QStringLiteral("resumen"));
    for (const WidgetDriver& over : {driver, WidgetDriver()}) {
        EXPECT_EQ(&over.child(QStringLiteral("nombre")), field);
        EXPECT_FALSE(over.isShown(QStringLiteral("resumen")));
        EXPECT_THROW(over.child(QStringLiteral("resumen")), WidgetNotFound);
    }
}

} // namespace
} // namespace tepali::test
