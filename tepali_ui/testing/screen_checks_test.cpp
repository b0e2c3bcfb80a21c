#include "tepali_ui/testing/screen_checks.h"

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {
namespace {

QPushButton* keyedButton(const QString& key, QWidget* parent, QSize size = {120, 56}) {
    auto* button = new QPushButton(key, parent);
    button->setObjectName(key);
    button->setFixedSize(size);
    return button;
}

/// A control that draws itself, as the kit's chips and keys do, so that the style sheet sets none
/// of its sizes.
QWidget* keyedChip(const QString& key, QWidget* parent, QSize size) {
    auto* chip = new QWidget(parent);
    chip->setObjectName(key);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->setFixedSize(size);
    return chip;
}

/// A 400 × 300 window: a hidden error line, a field "monto", a button "guardar" and a note line
/// under them, laid out from the top.
class ScreenChecksTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        column->setAlignment(Qt::AlignTop);
        error->hide();
        column->addWidget(error);
        field->setObjectName(QStringLiteral("monto"));
        field->setFixedHeight(56);
        column->addWidget(field);
        column->addWidget(keyedButton(QStringLiteral("guardar"), nullptr));
        column->addWidget(note);
        window.resize(400, 300);
        window.show();
        WidgetDriver::settle();
    }

    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    QLabel* error = new QLabel(QStringLiteral("Monto inválido"));
    QLineEdit* field = new QLineEdit;
    QLabel* note = new QLabel;
    WidgetDriver driver{&window};
};

TEST_F(ScreenChecksTest, StillnessNamesEachControlThatMoved) {
    const struct {
        const char* name;
        std::function<void()> input;
        QStringList moved;
    } cases[] = {
        {"a line appears above the controls",
         [&] { error->show(); },
         {"«monto» QLineEdit", "«guardar» QPushButton"}},
        {"a line fills under the controls",
         [&] { note->setText(QStringLiteral("Diferencia: S/ 2.00")); },
         {}},
        {"a control grows",
         [&] { field->setFixedHeight(60); },
         {"«monto» QLineEdit", "«guardar» QPushButton"}},
        {"a control goes", [&] { field->hide(); }, {"«guardar» QPushButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StillnessCheck still(driver);
        c.input();
        WidgetDriver::settle();
        const QStringList moved = still.moved();
        ASSERT_EQ(moved.size(), c.moved.size()) << moved.join(u'\n').toStdString();
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i].startsWith(c.moved[i])) << moved[i].toStdString();
        }
        // Back as before, for the next case.
        error->hide();
        note->clear();
        field->setFixedHeight(56);
        field->show();
        WidgetDriver::settle();
    }
    EXPECT_TRUE(StillnessCheck(driver).moved().isEmpty());
}

TEST_F(ScreenChecksTest, StillnessLeavesOutOnlyTheResultsTheInputRearranges) {
    auto* results = new QWidget;
    auto* rows = new QVBoxLayout(results);
    auto* first = keyedButton(QStringLiteral("fila-1"), nullptr);
    rows->addWidget(first);
    rows->addWidget(keyedButton(QStringLiteral("fila-2"), nullptr));
    column->insertWidget(0, results);
    WidgetDriver::settle();
    const StillnessCheck still(driver, results);
    // A search that leaves out the first row moves the second up, and a line it shows moves the
    // controls under the results.
    first->hide();
    error->show();
    WidgetDriver::settle();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 2) << moved.join(u'\n').toStdString();
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("«monto» QLineEdit"))) << moved[0].toStdString();
    EXPECT_TRUE(moved[1].startsWith(QStringLiteral("«guardar» QPushButton"))) << moved[1].toStdString();
}

TEST_F(ScreenChecksTest, StillnessLooksOnlyAtTheLayerOnTop) {
    WindowLayer layer(&window);
    auto* close = keyedButton(QStringLiteral("cerrar-capa"), &layer);
    close->move(16, 16);
    layer.open();
    WidgetDriver::settle();
    const StillnessCheck still(driver);
    error->show();
    close->move(16, 40);
    WidgetDriver::settle();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 1) << moved.join(u'\n').toStdString();
    EXPECT_EQ(moved[0], QStringLiteral("«cerrar-capa» QPushButton moved (16,16 120×56) → (16,40 120×56)"));
}

TEST_F(ScreenChecksTest, ContainmentNamesWhatIsCutOffOutOfViewOrSmall) {
    const struct {
        const char* name;
        std::function<void(QWidget& layer)> plant;
        QStringList faults;
    } cases[] = {
        {"all inside, at least 48 px", [](QWidget&) {}, {}},
        {"cut off on the right of the window",
         [](QWidget& layer) { keyedButton(QStringLiteral("cobrar"), &layer)->move(330, 100); },
         {"«cobrar» QPushButton is cut off: (330,100 70×56) of it shows, (330,100 120×56)"}},
        {"cut off on the left of its card",
         [](QWidget& layer) {
             auto* card = new QWidget(&layer);
             card->setGeometry(100, 100, 200, 100);
             keyedButton(QStringLiteral("cancelar-dialogo"), card)->move(-30, 20);
         },
         {"«cancelar-dialogo» QPushButton is cut off: (100,120 90×56) of it shows, (70,120 120×56)"}},
        {"a 40 px button",
         [](QWidget& layer) {
             keyedChip(QStringLiteral("quitar"), &layer, {40, 40})->move(20, 20);
         },
         {"«quitar» QWidget is 40×40 px, under 48×48"}},
        {"a key lower than it is wide",
         [](QWidget& layer) {
             keyedChip(QStringLiteral("tecla-1"), &layer, {76, 38})->move(20, 20);
         },
         {"«tecla-1» QWidget is 76×38 px, under 48×48"}},
        {"content wider than its scroll area",
         [](QWidget& layer) {
             auto* scroll = new QScrollArea(&layer);
             scroll->setObjectName(QStringLiteral("formulario"));
             scroll->setGeometry(0, 0, 400, 300);
             scroll->setFrameShape(QFrame::NoFrame);
             scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* content = new QWidget;
             content->setFixedSize(500, 200);
             keyedButton(QStringLiteral("red"), content)->move(20, 20);
             keyedButton(QStringLiteral("puerto"), content)->move(370, 20);
             scroll->setWidget(content);
         },
         {"«formulario» QScrollArea scrolls sideways: content 500 px wide in a view of 400 px",
          "«puerto» QPushButton is cut off: (370,20 30×56) of it shows, (370,20 120×56)"}},
        {"an action below the fold of a scrolling page, a field below it that scrolls into view",
         [](QWidget& layer) {
             auto* scroll = new QScrollArea(&layer);
             scroll->setGeometry(0, 0, 400, 300);
             scroll->setFrameShape(QFrame::NoFrame);
             scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* content = new QWidget;
             content->setFixedSize(360, 600);
             keyedButton(QStringLiteral("nota"), content)->move(20, 400);
             keyedButton(QStringLiteral("confirmar-monto"), content)->move(20, 500);
             scroll->setWidget(content);
         },
         {"«confirmar-monto» QPushButton, an action, is out of view until scrolled: (0,0 0×0) of it shows, "
          "(20,500 120×56)"}},
        {"half under a footer laid over its page",
         [](QWidget& layer) {
             auto* sheet = new QWidget(&layer);
             sheet->setGeometry(0, 0, 400, 300);
             auto* page = new QWidget(sheet);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("agregar-cliente"), page)->move(20, 200);
             auto* footer = new QWidget(sheet);
             footer->setObjectName(QStringLiteral("pie"));
             footer->setGeometry(0, 228, 400, 72);
         },
         {"«agregar-cliente» QPushButton is covered by «pie» QWidget: (20,228 120×28) of it hidden, "
          "(20,200 120×56)"}},
        {"under a mark that lets taps through, touching another control, beside a footer",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("guardar-nota"), page)->move(20, 100);
             keyedButton(QStringLiteral("inicio"), page)->move(136, 96);
             auto* mark = new QWidget(page);
             mark->setGeometry(100, 90, 40, 40);
             mark->setAttribute(Qt::WA_TransparentForMouseEvents);
             auto* footer = new QWidget(page);
             footer->setGeometry(0, 228, 400, 72);
         },
         {}},
        {"under a message the layer lays over all its pages",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("guardar-nota"), page)->move(20, 100);
             auto* message = new QWidget(&layer);
             message->setGeometry(0, 140, 400, 40);
         },
         {}},
        {"a strip that scrolls sideways only",
         [](QWidget& layer) {
             auto* strip = new QScrollArea(&layer);
             strip->setGeometry(0, 200, 400, 80);
             strip->setFrameShape(QFrame::NoFrame);
             strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* chips = new QWidget;
             chips->setFixedSize(900, 60);
             keyedButton(QStringLiteral("plato-8"), chips)->move(780, 2);
             strip->setWidget(chips);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayer layer(&window);
        c.plant(layer);
        layer.open();
        WidgetDriver::settle();
        EXPECT_EQ(containmentFaults(driver), c.faults);
        layer.close();
    }
    EXPECT_TRUE(containmentFaults(driver).isEmpty()) << containmentFaults(driver).join(u'\n').toStdString();
}

TEST_F(ScreenChecksTest, APagesOwnWorkBelowTheFoldIsContentButItsWayBackIsAnAction) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(360, 900);
    keyedButton(QStringLiteral("cerrar-caja"), content)->move(20, 700);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    WidgetDriver::settle();
    EXPECT_TRUE(containmentFaults(driver).isEmpty()) << containmentFaults(driver).join(u'\n').toStdString();
    QPushButton* back = keyedButton(QStringLiteral("volver"), content);
    back->move(20, 800);
    back->show();
    WidgetDriver::settle();
    const QStringList faults = containmentFaults(driver);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("«volver» QPushButton, an action, is out of view")))
        << faults[0].toStdString();
}

TEST_F(ScreenChecksTest, StrayWidgetsAreTheParentlessOnesNeverShown) {
    QMenu menu;
    menu.addAction(QStringLiteral("Copiar"));
    QWidget other;
    other.show();
    other.hide();
    EXPECT_TRUE(strayWidgets().isEmpty()) << strayWidgets().join(u'\n').toStdString();
    {
        QLabel names(QStringLiteral("2 × Término medio"));
        names.setObjectName(QStringLiteral("resumen-grupo-1"));
        EXPECT_EQ(strayWidgets(), QStringList{QStringLiteral("«resumen-grupo-1» QLabel")});
    }
    EXPECT_TRUE(strayWidgets().isEmpty()) << strayWidgets().join(u'\n').toStdString();
}

} // namespace
} // namespace tepali::test
