/*
 * Drives the quick tab flows with taps, keys and mouse events on real widgets over a demonstration
 * back end, and checks both what is drawn and what the catalogue stores. A test that needs tabs
 * saves them through `data.catalogue()`, calls `show` to build the screen and then acts through
 * `driver`. The flows are coroutines that wait for their dialog or sheet, so a tap can return
 * before its result is stored: the tests settle the event loop or poll with `waitUntil` before
 * they look. Widgets are found by object name, so renaming one in the screen breaks the tests that
 * tap it.
 */
#include "apps/tepali_pos/sale/catalog/catalog_tabs.h"

#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/catalog/new_tab_dialog.h"
#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"
#include "apps/tepali_pos/sale/catalog/tab_editor.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/sale/testing/ticket_under_edit.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::childOf;
using test::WidgetDriver;
/// The demonstration with a longer menu: its own dishes, then `extra` plain ones.
class LongMenuBackend : public DemoBackend {
public:
    explicit LongMenuBackend(int extra)
        : m_extra(extra) {}

    // The extra dishes go after the demonstration's own, so with 205 of them the last product is
    // `p-extra-204`. The tick limit test counts on that order to find a dish beyond the first 200.
    QList<Product> products() const override {
        QList<Product> all = DemoBackend::products();
        for (int i = 0; i < m_extra; ++i) {
            all.append(Product(Product::Fields{.id = QStringLiteral("p-extra-%1").arg(i),
                                               .name = QStringLiteral("Plato %1").arg(i),
                                               .categoryId = QStringLiteral("c-fondos"),
                                               .price = Money(1500)}));
        }
        return all;
    }

private:
    int m_extra;
};

// Stops at the shorter of `count` and the list, so a short menu gives fewer ids and no access past
// its end.
QStringList productIds(const QList<Product>& products, int count) {
    QStringList ids;
    for (int i = 0; i < count && i < products.size(); ++i) {
        ids.append(products[i].id());
    }
    return ids;
}

/// The catalogue with its tab flows over the demonstration, signed in as Delia.
class CatalogTabsTest : public PosThemedTest {
protected:
    // Sets `catalog`, which is null until then, so a test calls this before it reads the
    // catalogue's products or starts a flow on it.
    void show(PosData& model, QSize size = {1000, 760}) {
        const PosWorker delia = awaitTask(data.verifyPin(QStringLiteral("8052"))).value();
        catalog = new SaleCatalog(catalogTopicsOf(model), delia, std::nullopt, &ticket, false);
        test::showAlone(window, catalog, size);
    }

    // Waits for the label to appear, so it can be called right after the tap that causes the
    // message.
    QString message() const {
        return driver.waitShown<QLabel>(QStringLiteral("mensaje-flotante-texto")).text();
    }

    // Members are built in this order and destroyed in reverse: `ticket` is made from `data`,
    // `driver` points at `window`, and the window goes before the model its widgets read.
    PosData data{std::make_unique<DemoBackend>()};
    TicketEditor& ticket = test::editing(data, Ticket(Ticket::Fields{.id = QStringLiteral("t-edit")}));
    QWidget window;
    test::WidgetDriver driver{&window};
    SaleCatalog* catalog = nullptr;
};

TEST_F(CatalogTabsTest, TheNameDialogProposesCleansAndRefuses) {
    const QList<CatalogTab> tabs{CatalogTab(QStringLiteral("t1"), QStringLiteral("postres"), {})};
    const struct {
        // Each case sets exactly one of `error` and `outcome`: a name is either refused with that
        // text or accepted in its cleaned form.
        const char* name;
        QString typed;
        std::optional<QString> error;
        std::optional<QString> outcome;
    } cases[] = {
        {"the whole menu's name", QStringLiteral(" carta "),
         QStringLiteral("«Carta» ya existe: elige otro nombre"), std::nullopt},
        {"another case of a tab's name", QStringLiteral("Postres"),
         QStringLiteral("Ya hay una pestaña «postres»"), std::nullopt},
        {"blank", QStringLiteral("   "), QStringLiteral("Escribe un nombre"), std::nullopt},
        {"spaces collapse", QStringLiteral("  Menu   del  dia "), std::nullopt,
         QStringLiteral("Menu del dia")},
    };
    window.resize(800, 600);
    window.show();
    for (const auto& c : cases) {
        // Each case gets a dialog of its own, so neither the text nor the error of the case before
        // is left in the field.
        auto* dialog = new NewTabDialog(&window, tabs);
        dialog->open();
        WidgetDriver::settle();
        auto* field = &childOf<QLineEdit>(*dialog, QStringLiteral("nombre-nueva-pestana"));
        // The dialog can open with a name already proposed. The outcome expected is the typed text
        // alone, «Menu del dia», so the keys must replace a proposal and not add to it.
        QTest::keyClicks(field, c.typed);
        QTest::mouseClick(&childOf<QAbstractButton>(*dialog, QStringLiteral("crear-pestana")),
                          Qt::LeftButton);
        const auto& error = childOf<QLabel>(*dialog, QStringLiteral("error-nueva-pestana"));
        // `isVisibleTo` asks whether the label would show with its dialog, so the answer holds
        // even when an accepted name has already closed the dialog.
        EXPECT_EQ(error.isVisibleTo(dialog), c.error.has_value()) << c.name;
        if (c.error) {
            EXPECT_EQ(error.text(), *c.error) << c.name;
            QTest::keyClicks(field, QStringLiteral("x"));
            EXPECT_FALSE(error.isVisibleTo(dialog)) << c.name << ": typing clears the error";
        }
        // In the refused cases this comes after the extra «x» was typed: editing the name must not
        // give an outcome until the button is pressed again.
        EXPECT_EQ(dialog->outcome(), c.outcome) << c.name;
    }
    // The proposed name is compared without regard to case or outer spaces: a tab stored as «
    // rápidos » already takes «Rápidos», so the field must start empty.
    auto* taken =
        new NewTabDialog(&window, {CatalogTab(QStringLiteral("t2"), QStringLiteral(" rápidos "), {})});
    EXPECT_TRUE(childOf<QLineEdit>(*taken, QStringLiteral("nombre-nueva-pestana")).text().isEmpty());
    delete taken;
}

TEST_F(CatalogTabsTest, ANewTabIsSelectedAndFilledFromThePicker) {
    show(data);
    driver.tap(QStringLiteral("nueva-pestana"));
    saveScreenshot(&window, QStringLiteral("pestanas-nueva"));
    // Nothing is typed before this tap, so the tab takes the proposed name, checked below as
    // «Rápidos».
    driver.tap(QStringLiteral("crear-pestana"));
    // The flow opens the picker only after the tab is saved and selected, so once the picker is up
    // both can be checked without more waiting.
    driver.waitShown(QStringLiteral("elegir-platos"));
    // An assertion and not an expectation, because the lines below call `first()`, which needs a
    // list that is not empty.
    ASSERT_EQ(data.catalogue().catalogTabs().size(), 1);
    EXPECT_EQ(data.catalogue().catalogTabs().first().name(), QStringLiteral("Rápidos"));
    EXPECT_EQ(data.catalogue().selectedCatalogTabId(), data.catalogue().catalogTabs().first().id());
    driver.tap(QStringLiteral("elegir-p-lomo"));
    driver.tap(QStringLiteral("elegir-p-chicha"));
    saveScreenshot(&window, QStringLiteral("pestanas-elegir-platos"));
    driver.tap(QStringLiteral("listo-platos"));
    // The tap on the done button only resumes the flow; the dishes are stored later, so the test
    // polls until the tab is no longer empty.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return !data.catalogue().catalogTabs().first().products().isEmpty(); }));
    EXPECT_EQ(data.catalogue().catalogTabs().first().products(),
              (QStringList{QStringLiteral("p-lomo"), QStringLiteral("p-chicha")}));
    // Lets the catalogue redraw from the stored tab before its products are counted.
    WidgetDriver::settle();
    EXPECT_EQ(catalog->shownProducts().size(), 2);
}

// The buttons say their texts and nothing more: a typed "+" or "✎" is read aloud and shows in
// whatever font holds it. The mark the design shows stands beside the text as an icon.
TEST_F(CatalogTabsTest, TabButtonsSayTheirTextsWithTheirMarksAsIcons) {
    const CatalogTab tab(QStringLiteral("t1"), QStringLiteral("Postres"), {});
    awaitTask(data.catalogue().saveCatalogTabs({tab}));
    awaitTask(data.catalogue().selectCatalogTab(tab.id()));
    show(data);
    // The order of the rows matters, as each button is reached from the state the rows before it
    // left. The selected tab starts empty and offers to add dishes, then it is given one and
    // offers to be edited, and the last row opens the editor to find the button inside it.
    const struct {
        const char* key;
        const char* text;
        bool icon;
    } buttons[] = {
        {"nueva-pestana", "Nueva pestaña", true},
        {"agregar-platos-pestana", "Agregar platos", true},
        {"editar-pestana", "Editar", true},
        {"agregar-platos", "Agregar platos", false},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.key);
        if (QString::fromLatin1(button.key) == QStringLiteral("editar-pestana")) {
            // The tab keeps its id, so it replaces the empty one and stays selected while it gains
            // a dish.
            awaitTask(data.catalogue().saveCatalogTabs(
                {CatalogTab(tab.id(), tab.name(), {QStringLiteral("p-chicha")})}));
            WidgetDriver::settle();
        } else if (QString::fromLatin1(button.key) == QStringLiteral("agregar-platos")) {
            driver.tap(QStringLiteral("editar-pestana"));
        }
        const auto& shown = driver.waitShown<QAbstractButton>(QString::fromLatin1(button.key));
        // The texts hold letters such as «ñ» and are read as UTF-8; the keys are plain ASCII, for
        // which Latin-1 is enough.
        EXPECT_EQ(shown.text(), QString::fromUtf8(button.text));
        EXPECT_EQ(!shown.icon().isNull(), button.icon);
        saveScreenshot(&window, QStringLiteral("pestanas-boton-") + QString::fromLatin1(button.key));
    }
}

TEST_F(CatalogTabsTest, TheThirteenthTabIsRefusedBeforeAnyDialog) {
    QList<CatalogTab> twelve;
    // Ids run from `t0` to `t11`, which fills the list to its limit exactly: the next tab is the
    // first one too many.
    for (int i = 0; i < CatalogTab::maxTabs; ++i) {
        twelve.append(CatalogTab(QStringLiteral("t%1").arg(i), QStringLiteral("Pestaña %1").arg(i), {}));
    }
    awaitTask(data.catalogue().saveCatalogTabs(twelve));
    show(data);
    driver.tap(QStringLiteral("nueva-pestana"));
    EXPECT_EQ(message(), QStringLiteral("Puedes tener hasta 12 pestañas: elimina una para crear otra"));
    // The message has been waited for by now, so the flow has taken its refusal path and a missing
    // dialog is not just a late one.
    EXPECT_EQ(window.findChild<NewTabDialog*>(), nullptr);
}

TEST_F(CatalogTabsTest, ADishUncheckedAndCheckedAgainGoesLast) {
    // The tab starts as lomo, arroz, aji, gone. Arroz is unticked and ticked again, so it leaves
    // its place and goes after aji, and `p-gone`, which is not on the menu, is dropped on saving.
    // The result is lomo, aji, arroz.
    const CatalogTab tab(QStringLiteral("t1"), QStringLiteral("Fondos"),
                         {QStringLiteral("p-lomo"), QStringLiteral("p-arroz"), QStringLiteral("p-aji"),
                          QStringLiteral("p-gone")});
    awaitTask(data.catalogue().saveCatalogTabs({tab}));
    show(data);
    // The task is not awaited: it runs at once up to the open picker and waits there, while the
    // taps below play the user. Awaiting it here would block before the first tap.
    addPlatesToCatalogTab(catalog, data.catalogue(), {data.products(), data.categories()}, tab);
    driver.tap(QStringLiteral("elegir-p-arroz"));
    driver.tap(QStringLiteral("elegir-p-arroz"));
    driver.tap(QStringLiteral("listo-platos"));
    // The tab holds four ids until the flow saves, so a count of three can only be the stored
    // answer and not the starting state.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return data.catalogue().catalogTabs().first().products().size() == 3; }));
    EXPECT_EQ(data.catalogue().catalogTabs().first().products(),
              (QStringList{QStringLiteral("p-lomo"), QStringLiteral("p-aji"), QStringLiteral("p-arroz")}));
}

TEST_F(CatalogTabsTest, TwoHundredTicksDisableTheOtherRows) {
    // With 205 extra dishes at least five stay unticked once 200 are chosen, however many the
    // demonstration has itself. The flow runs on this model and not on the fixture's `data`.
    test::BackedModel<LongMenuBackend> longMenu{Clock::system(), 205};
    PosData& menu = longMenu.model;
    window.resize(800, 900);
    window.show();
    const QStringList full = productIds(menu.products(), CatalogTab::maxProducts);
    // The outer optional tells whether the flow has ended, the inner one what it answered. Empty
    // outside means still waiting; a value that is itself empty means it ended without a choice.
    std::optional<std::optional<QStringList>> picked;
    // Kept in a variable: a coroutine lambda's captures live in the lambda, not in its frame.
    const auto pickAll = [&]() -> QCoro::Task<> {
        const MenuDishes dishes{menu.products(), menu.categories()};
        auto pick = pickProducts(&window, dishes, full);
        picked = co_await std::move(pick);
    };
    pickAll();
    WidgetDriver::settle();
    auto* picker = &driver.waitShown<ProductPicker>(QStringLiteral("elegir-platos"));
    EXPECT_EQ(childOf<QLabel>(*picker, QStringLiteral("subtitulo-hoja")).text(),
              QStringLiteral("Máximo 200 platos por pestaña"));
    // The last dish lies beyond the first 200, so it is unticked and must be disabled, while a
    // ticked one stays enabled so that it can be taken off.
    const QString last = menu.products().last().id();
    EXPECT_FALSE(childOf<QCheckBox>(*picker, QStringLiteral("elegir-") + last).isEnabled());
    EXPECT_TRUE(childOf<QCheckBox>(*picker, QStringLiteral("elegir-") + full.first()).isEnabled());
    // Unticking one dish goes from 200 to 199, which frees a place: the last row is enabled again
    // and the subtitle goes back to the count.
    driver.tap(QStringLiteral("elegir-") + full.first());
    EXPECT_TRUE(childOf<QCheckBox>(*picker, QStringLiteral("elegir-") + last).isEnabled());
    EXPECT_EQ(childOf<QLabel>(*picker, QStringLiteral("subtitulo-hoja")).text(),
              QStringLiteral("199 platos elegidos"));
    QTest::keyClicks(&childOf<QLineEdit>(*picker, QStringLiteral("buscar-plato")),
                     QStringLiteral("nada de esto"));
    WidgetDriver::settle();
    EXPECT_NE(picker->findChild<QLabel*>(QStringLiteral("sin-platos")), nullptr);
    // The picker goes before `picked` and the menu do: its flow then ends with nothing picked.
    delete window.findChild<AdaptiveSheet*>();
    WidgetDriver::settle();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, std::nullopt);
}

TEST_F(CatalogTabsTest, TheEditorReordersByTheHandleAndDeletingTheSelectedTabReturnsToTheMenu) {
    // Three dishes, so that a move from the first place to the last differs from a swap with the
    // neighbour.
    const CatalogTab drinks(
        QStringLiteral("t-bebidas"), QStringLiteral("Bebidas"),
        {QStringLiteral("p-chicha"), QStringLiteral("p-limonada"), QStringLiteral("p-causa")});
    awaitTask(data.catalogue().saveCatalogTabs({drinks}));
    awaitTask(data.catalogue().selectCatalogTab(drinks.id()));
    show(data, {420, 860});
    // A right click on a tab's pill opens its editor, the mouse's counterpart of the long press
    // tested further down.
    QTest::mouseClick(&driver.waitShown<QAbstractButton>(QStringLiteral("pestana-t-bebidas")),
                      Qt::RightButton);
    auto* editor = &driver.waitShown<TabEditor>(QStringLiteral("editar-pestana-hoja"));
    WidgetDriver::settle();
    saveScreenshot(&window, QStringLiteral("pestanas-editor-telefono"));
    EXPECT_NE(editor->findChild<QWidget*>(QStringLiteral("precio-pestana-p-causa")), nullptr);

    auto* handle = &childOf<QWidget>(*editor, QStringLiteral("mover-p-chicha"));
    // The drag is a press, one move and a release on the same handle. The point is in the handle's
    // own coordinates, and going 128 pixels down must carry the first dish past the other two.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(24, 28));
    // The event is built by hand to carry the left button as held: a move has no button of its
    // own, so `button` is none and the held one goes in `buttons`.
    QMouseEvent move(QEvent::MouseMove, QPointF(24, 28 + 128), handle->mapToGlobal(QPointF(24, 28 + 128)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(24, 28 + 128));
    WidgetDriver::settle();
    QStringList order;
    // The order is read from the editor itself, before anything is saved.
    for (const Product& product : editor->products()) {
        order.append(product.id());
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("p-limonada"), QStringLiteral("p-causa"),
                                  QStringLiteral("p-chicha")}));

    // Deleting takes two taps, the second on the confirmation.
    driver.tap(QStringLiteral("eliminar-pestana"));
    driver.tap(QStringLiteral("confirmar-eliminar-pestana"));
    EXPECT_EQ(message(), QStringLiteral("Pestaña «Bebidas» eliminada"));
    EXPECT_TRUE(data.catalogue().catalogTabs().isEmpty());
    // The selection must go with the tab, or the catalogue would keep pointing at an id that is no
    // longer stored. Without it the whole menu and the category bar come back.
    EXPECT_FALSE(data.catalogue().selectedCatalogTabId());
    WidgetDriver::settle();
    EXPECT_EQ(catalog->shownProducts().size(), data.products().size());
    EXPECT_TRUE(driver.child(QStringLiteral("categorias")).isVisible());
}

// The editor's buttons that take a dish off the tab are as large as a finger.
TEST_F(CatalogTabsTest, TheEditorsRemoveButtonsAreLargeEnoughForAFinger) {
    const CatalogTab drinks(QStringLiteral("t-bebidas"), QStringLiteral("Bebidas"),
                            {QStringLiteral("p-chicha"), QStringLiteral("p-limonada")});
    awaitTask(data.catalogue().saveCatalogTabs({drinks}));
    awaitTask(data.catalogue().selectCatalogTab(drinks.id()));
    show(data, {420, 860});
    QTest::mouseClick(&driver.waitShown<QAbstractButton>(QStringLiteral("pestana-t-bebidas")),
                      Qt::RightButton);
    driver.waitShown<TabEditor>(QStringLiteral("editar-pestana-hoja"));
    WidgetDriver::settle();
    // The check looks at the whole screen; the filter keeps only the faults that name a remove
    // button, so a fault elsewhere does not fail this test.
    EXPECT_THAT(test::containmentFaults(driver).filter(QStringLiteral("«quitar-p-")), testing::IsEmpty());
}

TEST_F(CatalogTabsTest, SelectingATabBringsItsPillIntoView) {
    QList<CatalogTab> tabs;
    for (int i = 0; i < CatalogTab::maxTabs; ++i) {
        tabs.append(CatalogTab(QStringLiteral("t%1").arg(i), QStringLiteral("Pestaña %1").arg(i), {}));
    }
    awaitTask(data.catalogue().saveCatalogTabs(tabs));
    // Twelve pills do not fit in a width of 420, so the bar has to scroll to bring the seventh one
    // to its centre.
    show(data, {420, 800});
    const QString key = QStringLiteral("pestana-t6");
    driver.tap(key);
    ASSERT_EQ(data.catalogue().selectedCatalogTabId(), QStringLiteral("t6"));
    auto* pill = &driver.waitShown(key);
    auto* bar = &driver.waitShown(QStringLiteral("barra-pestanas"));
    // Measured in the bar's coordinates and worked out again at each call, since the pill moves
    // while the bar slides.
    const auto pillCentre = [&] { return pill->mapTo(bar, pill->rect().center()).x(); };
    // The bar slides the pill in: wait for the slide to end.
    (void)test::WidgetDriver::waitUntil([&] { return std::abs(pillCentre() - bar->width() / 2) <= 16; });
    for (const QPushButton* each : bar->findChildren<QPushButton*>()) {
        // The prefix leaves out other buttons in the bar, such as `nueva-pestana`, whose size is
        // not a pill's.
        if (each->objectName().startsWith(QStringLiteral("pestana-"))) {
            EXPECT_EQ(each->size(), QSize(each->maximumWidth(), kTouchTarget))
                << "a full row squeezes no pill";
        }
    }
    EXPECT_NEAR(pillCentre(), bar->width() / 2, 16);
}

TEST_F(CatalogTabsTest, ALongPressEditsATabButNotTheMenu) {
    const CatalogTab drinks(QStringLiteral("t-bebidas"), QStringLiteral("Bebidas"),
                            {QStringLiteral("p-chicha")});
    awaitTask(data.catalogue().saveCatalogTabs({drinks}));
    show(data);
    // Held past the long press: until `held` says so, at most the driver's ceiling.
    const auto hold = [this](const QString& key, const std::function<bool()>& held) {
        auto& pill = driver.waitShown<QAbstractButton>(key);
        QTest::mousePress(&pill, Qt::LeftButton);
        (void)test::WidgetDriver::waitUntil(held);
        QTest::mouseRelease(&pill, Qt::LeftButton);
        WidgetDriver::settle();
    };
    QElapsedTimer pressed;
    pressed.start();
    // The menu has nothing to edit: held well past the long press.
    hold(QStringLiteral("pestana-carta"), [&] { return pressed.elapsed() >= 700; });
    EXPECT_EQ(window.findChild<TabEditor*>(), nullptr);
    // Held only until the editor exists, which keeps the test as short as the long press itself.
    hold(QStringLiteral("pestana-t-bebidas"), [&] { return window.findChild<TabEditor*>() != nullptr; });
    driver.waitShown<TabEditor>(QStringLiteral("editar-pestana-hoja"));
    EXPECT_FALSE(data.catalogue().selectedCatalogTabId()) << "the press that edits does not select";
}

} // namespace
} // namespace tepali
