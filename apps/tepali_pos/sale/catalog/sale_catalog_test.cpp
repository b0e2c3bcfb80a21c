/*
 * Runs the catalogue in a real window over the demonstration data, drives it by object names and
 * reads its widgets back. The fixture's `show` signs a worker in, builds the catalogue and
 * collects its signals in lists and counters, which live on when a test replaces the catalogue.
 * Tests set up data before `show` to check the first drawing, or after it to check that the view
 * follows, and then settle the event loop before they look. Loops over cases delete one catalogue
 * before showing the next. The grid's column count is checked on its own, without a window.
 */
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimeZone>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/cash/cash_drawer_button.h"
#include "apps/tepali_pos/sale/catalog/cash_closed_banner.h"
#include "apps/tepali_pos/sale/catalog/category_chips.h"
#include "apps/tepali_pos/sale/catalog/product_grid.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/sale/testing/ticket_under_edit.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::WidgetDriver;

Ticket dineIn(const QString& id, const QStringList& tables) {
    return Ticket(Ticket::Fields{.id = id, .mode = ServiceMode::dineIn, .tableIds = tables});
}

// Keeps the order, so a comparison of names also checks the sequence on the screen.
QStringList namesOf(const QList<Product>& products) {
    QStringList names;
    for (const Product& product : products) {
        names.append(product.name());
    }
    return names;
}

/// The catalogue over the demonstration, signed in as Delia on a clock that stands still.
class SaleCatalogTest : public PosThemedTest {
protected:
    // The PIN must belong to a worker, as the result is used unchecked. An earlier catalogue is
    // not removed here; a test that shows twice deletes the first itself.
    void show(QSize size = {900, 760}, bool mayOpenCash = true, const QString& pin = QStringLiteral("8052")) {
        worker = awaitTask(data.verifyPin(pin));
        catalog = new SaleCatalog(catalogTopicsOf(data), *worker, std::nullopt, &ticket, mayOpenCash, clock);
        QObject::connect(catalog, &SaleCatalog::categoryChosen, catalog, [this](std::optional<QString> id) {
            categories.append(id.value_or(QStringLiteral("todos")));
            catalog->setCategoryId(id);
        });
        QObject::connect(catalog, &SaleCatalog::modeChosen, catalog,
                         [this](ServiceMode mode) { modes.append(mode); });
        QObject::connect(catalog, &SaleCatalog::productChosen, catalog,
                         [this](const Product& product, QRect from) {
                             taps.append(product.id());
                             // Holds for each tap in each test: the place on the screen must be a
                             // real rectangle, since an animation starts from it.
                             EXPECT_FALSE(from.isEmpty());
                         });
        QObject::connect(catalog, &SaleCatalog::tablesAsked, catalog, [this] { ++tablesOpened; });
        QObject::connect(catalog, &SaleCatalog::openCashAsked, catalog, [this] { ++cashOpened; });
        test::showAlone(window, catalog, size);
    }

    /// The widget with `key` in the catalogue, or none.
    template <typename T = QWidget> T* inCatalog(const QString& key) const {
        // Null when nothing has that name, which makes it the way to check absence; the driver's
        // `find` answers a reference.
        return catalog->findChild<T*>(key);
    }

    // May be called again while the search is open. Clearing first passes through the unfiltered
    // view, then each typed letter is a query of its own, as at a keyboard.
    void search(const QString& text) {
        if (!catalog->searchOpen()) {
            driver.tap(QStringLiteral("buscar-producto"));
        }
        auto* field = &driver.find<QLineEdit>(QStringLiteral("buscar-venta"));
        field->clear();
        QTest::keyClicks(field, text);
        WidgetDriver::settle();
    }

    // A fixed time, so that the day in the header cannot change during a test. It stands before
    // the members that are built from it.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0), QTimeZone("America/Lima")));
    test::BackedModel<DemoBackend> day{clock};
    PosData& data = day.model;
    // A dine-in ticket without tables or lines: the mode test relies on its mode, the counter
    // tests on its being empty at first.
    TicketEditor& ticket = test::editing(data, dineIn(QStringLiteral("t-edit"), {}));
    std::optional<PosWorker> worker;
    // Declared after the model and the ticket, so it is destroyed before them, while the things
    // the catalogue points to still exist.
    QWidget window;
    test::WidgetDriver driver{&window};
    SaleCatalog* catalog = nullptr;
    QStringList categories;
    QList<ServiceMode> modes;
    QStringList taps;
    int tablesOpened = 0;
    int cashOpened = 0;
};

TEST_F(SaleCatalogTest, TheHeaderGreetsCountsTablesAndOffersTheMode) {
    // Four table entries but three different tables: t-1 is on two tickets, so the button must say
    // 3 and not 4.
    data.restoreOperations(std::nullopt, std::nullopt,
                           {dineIn(QStringLiteral("a"), {QStringLiteral("t-1")}),
                            dineIn(QStringLiteral("b"), {QStringLiteral("t-1")}),
                            dineIn(QStringLiteral("c"), {QStringLiteral("t-2"), QStringLiteral("t-3")})},
                           {});
    show();
    saveScreenshot(&window, QStringLiteral("catalogo-tableta"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("saludo")).text(), QStringLiteral("Hola, Delia"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("fecha-venta")).text(), formatLongDay(clock->now()));
    // No test data opens the cash, so it starts closed.
    EXPECT_EQ(driver.find(QStringLiteral("estado-caja")).accessibleName(), QStringLiteral("Caja cerrada"));
    EXPECT_EQ(driver.find(QStringLiteral("boton-mesas")).toolTip(), QStringLiteral("Mesas: 3 ocupadas"));
    driver.tap(QStringLiteral("boton-mesas"));
    EXPECT_EQ(tablesOpened, 1);
    driver.tap(QStringLiteral("modalidad-dineIn"));
    EXPECT_TRUE(modes.isEmpty()) << "the ticket's own mode changes nothing";
    driver.tap(QStringLiteral("modalidad-takeAway"));
    // The single entry shows both that the other mode is reported and that the tap on the current
    // one added nothing.
    EXPECT_EQ(modes, QList<ServiceMode>{ServiceMode::takeAway});
}

// Beside the 360-pixel ticket a 600-pixel window leaves the catalogue 239 pixels: the header's rows
// wrap, so that the day, the cash pill, the tables button and the mode choice keep their full size.
TEST_F(SaleCatalogTest, TheHeaderWrapsItsRowsInANarrowCatalogue) {
    for (const int width : {900, 239}) {
        // Does nothing on the first pass, when the pointer is null; later it clears the old
        // catalogue, whose widgets carry the same names as the new ones.
        delete catalog;
        show({width, 760});
        SCOPED_TRACE(width);
        saveScreenshot(&window, QStringLiteral("catalogo-cabecera-%1").arg(width));
        // In the header's own coordinates; the pieces may be nested deeper, so each position is
        // mapped into the header before the two are compared.
        const QRect header = driver.find(QStringLiteral("cabecera-venta")).rect();
        for (const char* key : {"fecha-venta", "estado-caja", "boton-mesas", "modalidad"}) {
            const QWidget* piece = &driver.find(QString::fromLatin1(key));
            const QRect place(piece->mapTo(&driver.find(QStringLiteral("cabecera-venta")), QPoint(0, 0)),
                              piece->size());
            EXPECT_TRUE(header.contains(place)) << key;
            // The mode choice has to stay inside the header, but its width is not held against its
            // size hint.
            if (QString::fromLatin1(key) != QStringLiteral("modalidad")) {
                EXPECT_GE(piece->width(), piece->sizeHint().width()) << key << " is not squeezed";
            }
        }
        // The limit only tells the two tested widths apart: 900 keeps the pairs side by side, 239
        // stacks them.
        const bool wraps = width < 600;
        // A wrapped row shows as a larger y: at 239 the cash pill must start lower than the day,
        // at 900 it must not.
        EXPECT_EQ(driver.find(QStringLiteral("estado-caja")).y() >
                      driver.find(QStringLiteral("fecha-venta")).y(),
                  wraps);
        EXPECT_EQ(driver.find(QStringLiteral("modalidad")).y() >
                      driver.find(QStringLiteral("boton-mesas")).y(),
                  wraps);
    }
}

TEST_F(SaleCatalogTest, TheCashBannerFollowsTheWorkerAndTheWidth) {
    // The last two fields are what is expected: whether there is a button at all, and whether it
    // stands beside the text or under it.
    const struct {
        const char* name;
        bool mayOpen;
        int width;
        QString text;
        bool button;
        bool beside;
    } cases[] = {
        {"may open, wide", true, 900, QStringLiteral("Caja cerrada: ábrela para empezar a vender."), true,
         true},
        {"may open, narrow", true, 420, QStringLiteral("Caja cerrada: ábrela para empezar a vender."), true,
         false},
        {"may not open", false, 900,
         QStringLiteral("Caja cerrada: pide a la cajera o al administrador que la abra para vender."), false,
         false},
    };
    for (const auto& c : cases) {
        delete catalog;
        // The permission comes from this flag alone; all three cases sign in with the same default
        // PIN.
        show({c.width, 760}, c.mayOpen);
        auto* banner = inCatalog<CashClosedBanner>(QStringLiteral("banner-caja-cerrada"));
        ASSERT_NE(banner, nullptr) << c.name;
        EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-caja-cerrada")).text(), c.text) << c.name;
        auto* open = inCatalog<QAbstractButton>(QStringLiteral("abrir-caja"));
        EXPECT_EQ(open != nullptr, c.button) << c.name;
        if (open != nullptr) {
            const QWidget* text = &driver.find(QStringLiteral("texto-caja-cerrada"));
            // A button beside the text starts above the text's lower edge; one moved underneath
            // starts at or below it.
            EXPECT_EQ(open->geometry().top() < text->geometry().bottom(), c.beside) << c.name;
            QTest::mouseClick(open, Qt::LeftButton);
        }
    }
    // Two cases have a button and each is clicked once; the third has none. The counter belongs to
    // the fixture, so it adds up over the deleted catalogues.
    EXPECT_EQ(cashOpened, 2);
    saveScreenshot(&window, QStringLiteral("catalogo-sin-permiso-de-caja"));

    // Another worker opens the cash while the last catalogue, the one that may not open it, stays
    // on the screen. Its banner must go without the catalogue being built again.
    awaitTask(data.cash().openCash(Money(0), awaitTask(data.verifyPin(QStringLiteral("9416"))).value()));
    WidgetDriver::settle();
    EXPECT_EQ(inCatalog(QStringLiteral("banner-caja-cerrada")), nullptr);
    EXPECT_EQ(driver.find(QStringLiteral("estado-caja")).accessibleName(), QStringLiteral("Caja abierta"));
}

TEST_F(SaleCatalogTest, SearchFoldsAccentsAndCoversTheWholeMenu) {
    show({420, 820});
    // Capitals and a plain N must find both "limeña" and "limeño", so case and the tilde are
    // folded on the way.
    search(QStringLiteral("LIMEN"));
    EXPECT_EQ(namesOf(catalog->shownProducts()),
              (QStringList{QStringLiteral("Causa limeña"), QStringLiteral("Suspiro limeño")}));
    saveScreenshot(&window, QStringLiteral("catalogo-telefono-busqueda"));
    search(QStringLiteral("zzz"));
    EXPECT_NE(inCatalog(QStringLiteral("sin-coincidencias")), nullptr);
    // The search stays open here; with the query trimmed to nothing and no category chosen, the
    // whole menu is back.
    search(QStringLiteral("   "));
    EXPECT_EQ(catalog->shownProducts().size(), data.products().size())
        << "spaces only show the category view";
    driver.tap(QStringLiteral("cerrar-busqueda"));
    EXPECT_FALSE(catalog->searchOpen());
    // The field is hidden while the search is closed, so it is opened again to read that nothing
    // was left in it.
    driver.tap(QStringLiteral("buscar-producto"));
    EXPECT_TRUE(driver.find<QLineEdit>(QStringLiteral("buscar-venta")).text().isEmpty())
        << "closing empties the search";
}

TEST_F(SaleCatalogTest, ASelectedTabFiltersEvenWithoutItsBarAndASearchLeavesItForAWhile) {
    // Three ids, of which "p-gone" belongs to no product, so two dishes show. They stand in the
    // tab's order, lemonade first, while the drinks category lists the chicha first.
    const CatalogTab drinks(
        QStringLiteral("tab-bebidas"), QStringLiteral("Bebidas"),
        {QStringLiteral("p-limonada"), QStringLiteral("p-gone"), QStringLiteral("p-chicha")});
    awaitTask(data.catalogue().saveCatalogTabs({drinks}));
    // Selected before the catalogue exists, so this covers the selection read by the first rebuild
    // and not only one reported later.
    awaitTask(data.catalogue().selectCatalogTab(drinks.id()));
    show({900, 760});
    EXPECT_EQ(namesOf(catalog->shownProducts()),
              (QStringList{QStringLiteral("Limonada frozen"), QStringLiteral("Chicha morada 1 L")}));
    EXPECT_TRUE(driver.child(QStringLiteral("barra-pestanas")).isVisible());
    // The chips are hidden, not removed, so their visibility is checked rather than their absence.
    EXPECT_FALSE(driver.child(QStringLiteral("categorias")).isVisible());
    EXPECT_EQ(driver.find<ElidedLabel>(QStringLiteral("platos-pestana-cuenta")).text(),
              QStringLiteral("2 platos"));
    saveScreenshot(&window, QStringLiteral("catalogo-pestana"));

    // The dish is not in the selected tab: a search looks through the whole menu and sets the tab
    // aside.
    search(QStringLiteral("lomo"));
    EXPECT_EQ(namesOf(catalog->shownProducts()), QStringList{QStringLiteral("Lomo saltado")});
    driver.tap(QStringLiteral("cerrar-busqueda"));
    EXPECT_EQ(catalog->shownProducts().size(), 2) << "closing the search shows the tab again";

    // 280 is under the 300 pixels the tab bar needs. Only the bar may go: the selection, its two
    // dishes and the edit button stay.
    window.resize(900, 280);
    WidgetDriver::settle();
    EXPECT_FALSE(driver.child(QStringLiteral("barra-pestanas")).isVisible());
    EXPECT_EQ(catalog->shownProducts().size(), 2);
    EXPECT_NE(inCatalog(QStringLiteral("editar-pestana")), nullptr);

    awaitTask(data.catalogue().selectCatalogTab(std::nullopt));
    WidgetDriver::settle();
    EXPECT_EQ(catalog->shownProducts().size(), data.products().size());
}

TEST_F(SaleCatalogTest, EmptyStatesSayWhyNothingShows) {
    // Its only id matches no product. As the menu itself has dishes, the message must be the one
    // for an empty tab and not the one for an empty catalogue.
    const CatalogTab empty(QStringLiteral("tab-vacia"), QStringLiteral("Vacía"), {QStringLiteral("p-gone")});
    awaitTask(data.catalogue().saveCatalogTabs({empty}));
    awaitTask(data.catalogue().selectCatalogTab(empty.id()));
    show();
    EXPECT_NE(inCatalog(QStringLiteral("pestana-vacia")), nullptr);
    EXPECT_EQ(inCatalog(QStringLiteral("carta-vacia")), nullptr);
    // The tab is dropped first, because while one is selected an empty view is put down to the tab
    // and not to the category.
    awaitTask(data.catalogue().selectCatalogTab(std::nullopt));
    // A category id without products, which empties the view while the menu stays full.
    catalog->setCategoryId(QStringLiteral("c-ninguna"));
    WidgetDriver::settle();
    EXPECT_NE(inCatalog(QStringLiteral("categoria-vacia")), nullptr);
}

TEST_F(SaleCatalogTest, CardsReportEveryTapAndCountTheTicket) {
    show();
    driver.tap(QStringLiteral("producto-p-causa"));
    EXPECT_EQ(taps, QStringList{QStringLiteral("p-causa")}) << "a sold-out card still reports its tap";

    // Two units on the pending line plus a voided line of the same product: the counter must read
    // 2, so the voided one is left out.
    TicketItem pending = TicketItem::fromProduct(data.products()[1], QStringLiteral("l1"),
                                                 QStringLiteral("w-delia"), std::nullopt, 2);
    TicketItem voided(TicketItem::Fields{.id = QStringLiteral("l2"),
                                         .productId = data.products()[1].id(),
                                         .name = data.products()[1].name(),
                                         .unitPrice = Money(1800),
                                         .status = ItemStatus::voided});
    ticket.setTicket(Ticket(Ticket::Fields{.id = QStringLiteral("t-edit"), .items = {pending, voided}}));
    WidgetDriver::settle();
    auto* counter = inCatalog<QLabel>(QStringLiteral("en-ticket-") + data.products()[1].id());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), QStringLiteral("2"));

    // The tile follows its count in place, down to no counter at all.
    ticket.setTicket(Ticket(Ticket::Fields{.id = QStringLiteral("t-edit"),
                                           .items = {pending.copyWith({.quantity = 3}), voided}}));
    WidgetDriver::settle();
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("en-ticket-") + data.products()[1].id()).text(),
              QStringLiteral("3"));
    // With only the voided line left the count is zero, and the counter must be gone rather than
    // show a 0.
    ticket.setTicket(Ticket(Ticket::Fields{.id = QStringLiteral("t-edit"), .items = {voided}}));
    WidgetDriver::settle();
    EXPECT_EQ(inCatalog(QStringLiteral("en-ticket-") + data.products()[1].id()), nullptr);
    // The count is also spoken in the card's accessible name, which has to lose it together with
    // the counter.
    EXPECT_FALSE(driver.find(QStringLiteral("producto-") + data.products()[1].id())
                     .accessibleName()
                     .contains(QStringLiteral("en el ticket")));
}

TEST_F(SaleCatalogTest, ACardFollowsAChangeOfItsProduct) {
    show();
    // The change is made by a worker other than the one signed in at the catalogue, so the card
    // follows the product and not who changed it.
    const PosWorker nora = awaitTask(data.verifyPin(QStringLiteral("7539"))).value();
    const Product lomo = data.products()[3];
    // Ties the position in the demonstration's menu to the dish the names below spell out; if the
    // menu is reordered, the test stops here.
    ASSERT_EQ(lomo.id(), QStringLiteral("p-lomo"));
    // Checked before the change, so that the later match proves a change and not a state that was
    // there all along.
    EXPECT_FALSE(
        driver.find(QStringLiteral("producto-p-lomo")).accessibleName().contains(QStringLiteral("agotado")));
    awaitTask(data.catalogue().setProductAvailable(lomo, false, nora));
    WidgetDriver::settle();
    EXPECT_TRUE(driver.find(QStringLiteral("producto-p-lomo"))
                    .accessibleName()
                    .endsWith(QStringLiteral(", agotado")));
}

// A keystroke that changes the dishes shown keeps the cards of those still in view, moved to their
// new places: made anew, they would cost the keystroke its frame. The grid still reads in its order,
// for the eye and for the tab key.
TEST_F(SaleCatalogTest, ASearchKeepsTheCardsItStillShowsInTheGridsOrder) {
    // High enough for the whole menu to be in view, so each row has a card to compare.
    show({900, 1000});
    const auto& grid = driver.find<ProductGrid>(QStringLiteral("grilla-productos"));
    const qsizetype all = catalog->shownProducts().size();
    // The place of each row with the full menu. A row's place must not depend on how many dishes
    // are shown, so these serve for the short list as well.
    QList<QRect> cells;
    for (int row = 0; row < all; ++row) {
        ASSERT_NE(grid.cardAt(row), nullptr) << "the whole menu is in view";
        cells.append(grid.cardAt(row)->geometry());
    }
    // The pointers turn null if a card is deleted, so a new card cannot pass for the old one.
    const QPointer<QWidget> causa = &driver.find(QStringLiteral("producto-p-causa"));
    const QPointer<QWidget> suspiro = &driver.find(QStringLiteral("producto-p-suspiro"));

    // Both names contain the whole word and so each beginning of it: the two dishes stay in view
    // through every keystroke.
    search(QStringLiteral("limen"));
    // The dish on row 2 moves up to row 0 and the one on row 8 to row 1, each with the card it
    // had.
    EXPECT_EQ(grid.cardAt(0), causa.data());
    EXPECT_EQ(grid.cardAt(1), suspiro.data());
    ASSERT_FALSE(suspiro.isNull());
    EXPECT_EQ(suspiro->geometry(), cells[1]);

    driver.tap(QStringLiteral("cerrar-busqueda"));
    ASSERT_EQ(catalog->shownProducts().size(), all);
    // Back on their first rows, still with the same cards, after the other dishes have returned
    // around them.
    EXPECT_EQ(grid.cardAt(2), causa.data());
    EXPECT_EQ(grid.cardAt(8), suspiro.data());
    QList<QWidget*> inRows;
    for (int row = 0; row < all; ++row) {
        QWidget* card = grid.cardAt(row);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->objectName(), QStringLiteral("producto-") + catalog->shownProducts()[row].id());
        EXPECT_EQ(card->geometry(), cells[row]) << row;
        inRows.append(card);
    }
    QList<QWidget*> tabbed;
    // The focus chain is a ring through all widgets of the window. The walk starts at the first
    // card, skips what is no card and stops after as many hits as there are rows.
    for (QWidget* at = inRows.first(); tabbed.size() < all; at = at->nextInFocusChain()) {
        if (inRows.contains(at)) {
            tabbed.append(at);
        }
    }
    EXPECT_EQ(tabbed, inRows) << "the tab key goes through the cards in the grid's order";
    QList<QWidget*> stacked;
    // Qt keeps children in stacking order, so this list shows whether the moved cards were also
    // put back in order there.
    for (QObject* child : grid.widget()->children()) {
        if (inRows.contains(child)) {
            stacked.append(static_cast<QWidget*>(child));
        }
    }
    EXPECT_EQ(stacked, inRows);
}

// A search that brings dishes into view hands them the cards of those that left it, rather than
// making cards anew: each card must then show its new dish, its price, its sold-out state and its
// count on the ticket, under that dish's keys.
TEST_F(SaleCatalogTest, ASearchHandsTheCardsItNoLongerShowsToTheDishesItBrings) {
    // Too low for the whole menu, so that at least the last dish has no card of its own at first.
    show({700, 560});
    // Opened before the cards are collected, so the list holds those in view with the search field
    // in place.
    driver.tap(QStringLiteral("buscar-producto"));
    const auto& grid = driver.find<ProductGrid>(QStringLiteral("grilla-productos"));
    const QList<Product> all = catalog->shownProducts();
    // The rest depends on this dish being last and out of view; the two asserts stop the test if
    // the menu or the layout no longer gives that.
    ASSERT_EQ(all.last().id(), QStringLiteral("p-suspiro"));
    ASSERT_EQ(grid.cardAt(static_cast<int>(all.size()) - 1), nullptr) << "the last dish is out of view";
    const Product suspiro = all.last();
    // Put on the ticket while the dish has no card: the count must appear once a card is handed to
    // it.
    TicketItem twoSuspiros =
        TicketItem::fromProduct(suspiro, QStringLiteral("l1"), QStringLiteral("w-delia"), std::nullopt, 2);
    ticket.setTicket(Ticket(Ticket::Fields{.id = QStringLiteral("t-edit"), .items = {twoSuspiros}}));
    WidgetDriver::settle();
    // Rows out of view have no card and are skipped. A deleted card turns null in this list, so a
    // new one at the same address would not be taken for it.
    QList<QPointer<QWidget>> cards;
    for (int row = 0; row < all.size(); ++row) {
        if (grid.cardAt(row) != nullptr) {
            cards.append(grid.cardAt(row));
        }
    }

    // Looks at row 0, as each query used here puts its dish first. A failed assert inside leaves
    // only this helper, not the test; `step` names the stage in each message.
    const auto expectShows = [&](const Product& product, int inTicket, const char* step) {
        QWidget* card = grid.cardAt(0);
        ASSERT_NE(card, nullptr) << step;
        EXPECT_TRUE(cards.contains(card)) << step << ": a card made anew";
        const QString id = product.id();
        EXPECT_EQ(card->objectName(), QStringLiteral("producto-") + id) << step;
        EXPECT_EQ(test::childOf<ElidedLabel>(*card, QStringLiteral("nombre-") + id).text(), product.name())
            << step;
        // The price alone, even for a sold-out dish: that state is looked for in the accessible
        // name below.
        EXPECT_EQ(test::childOf<ElidedLabel>(*card, QStringLiteral("precio-") + id).text(),
                  product.price().format())
            << step;
        EXPECT_EQ(card->accessibleName().contains(QStringLiteral("agotado")), !product.isSellable()) << step;
        auto* counter = card->findChild<QLabel*>(QStringLiteral("en-ticket-") + id);
        // A card without units on the ticket may have no counter or a hidden one; both pass.
        EXPECT_EQ(counter != nullptr && counter->isVisible(), inTicket > 0) << step;
        if (counter != nullptr && inTicket > 0) {
            EXPECT_EQ(counter->text(), QString::number(inTicket)) << step;
        }
        // Searched in the whole catalogue: once the card shows another dish, no visible counter
        // may still carry the old dish's name.
        const auto* other = catalog->findChild<QWidget*>(QStringLiteral("en-ticket-p-suspiro"));
        EXPECT_EQ(other != nullptr && other->isVisible(), id == suspiro.id()) << step;
    };
    // Typed a key at a time, the search only narrows the dishes: no card is needed anew.
    search(QStringLiteral("suspiro"));
    expectShows(suspiro, 2, "the dish out of view");
    const Product causa = data.products()[2];
    ASSERT_EQ(causa.id(), QStringLiteral("p-causa"));
    auto& field = driver.find<QLineEdit>(QStringLiteral("buscar-venta"));
    // Replaces the text in one step, from one dish straight to another. Going through `search`
    // would clear the field first and bring the whole menu back in between.
    field.setText(QStringLiteral("causa"));
    WidgetDriver::settle();
    expectShows(causa, 0, "a sold-out dish after one on the ticket");
    // The way back: the sold-out mark must go and the count of 2 return on the reused card.
    field.setText(QStringLiteral("suspiro"));
    WidgetDriver::settle();
    expectShows(suspiro, 2, "a dish on the ticket after a sold-out one");
}

TEST_F(SaleCatalogTest, AVerticalWheelMovesOnlyChipsThatOverflow) {
    // The same wheel turn at two widths: at 1200 pixels the chips have nowhere to scroll, at 360
    // they have.
    const struct {
        const char* name;
        int width;
        bool moves;
    } cases[] = {
        {"chips that fit", 1200, false},
        {"chips that overflow", 360, true},
    };
    for (const auto& c : cases) {
        delete catalog;
        show({c.width, 760});
        auto* chips = &driver.find<CategoryChips>(QStringLiteral("categorias"));
        for (const QPushButton* chip : chips->findChildren<QPushButton*>()) {
            // Chips at their full size hint show that a narrow row overflows and scrolls instead
            // of squeezing the names.
            EXPECT_EQ(chip->size(), chip->sizeHint()) << c.name << ": a chip keeps its whole name";
        }
        const int before = chips->horizontalScrollBar()->value();
        const QPoint at = chips->viewport()->rect().center();
        // One notch downwards with no horizontal part, as an ordinary mouse wheel sends it.
        QWheelEvent wheel(at, chips->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered at once, so the event can be asked afterwards whether it was accepted.
        QApplication::sendEvent(chips->viewport(), &wheel);
        EXPECT_EQ(chips->horizontalScrollBar()->value() != before, c.moves) << c.name;
        // An event that moves nothing must stay unaccepted, so that Qt can offer it to the widget
        // around the chips.
        EXPECT_EQ(wheel.isAccepted(), c.moves) << c.name;
    }
    // Runs on the last catalogue of the loop, the narrow one. The fixture's handler returns the
    // category, which is why the products below are filtered.
    driver.tap(QStringLiteral("categoria-c-bebidas"));
    EXPECT_EQ(categories, QStringList{QStringLiteral("c-bebidas")});
    EXPECT_EQ(namesOf(catalog->shownProducts()),
              (QStringList{QStringLiteral("Chicha morada 1 L"), QStringLiteral("Limonada frozen")}));
}

TEST(ProductGridTest, ColumnsFollowTheWidth) {
    // Width 0 still gives one column; 232 and 233 lie on either side of the step from one column
    // to two.
    const struct {
        int width;
        int columns;
    } cases[] = {{0, 1}, {232, 1}, {233, 2}, {700, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProductGrid::kForm.columnsFor(c.width), c.columns) << c.width;
    }
}

// The compact drawer button stands in the header only while this worker may fire a drawer this
// device has, and goes when the drawer does.
TEST_F(SaleCatalogTest, TheDrawerButtonFollowsTheWorkerAndTheDevicesDrawer) {
    const PrinterConfig withDrawer(PrinterConfig::Fields{.id = QStringLiteral("p1"),
                                                         .name = QStringLiteral("Caja"),
                                                         .host = QStringLiteral("127.0.0.1"),
                                                         .forReceipts = true,
                                                         .cashDrawer = true});
    // The first case lacks the printer with a drawer and the last the right worker; only the
    // middle one has both and shows the button.
    const struct {
        const char* name;
        const char* pin;
        QList<PrinterConfig> printers;
        bool shown;
    } cases[] = {
        {"cajera sin gaveta", "9416", {}, false},
        {"cajera con gaveta", "9416", {withDrawer}, true},
        {"mozo con gaveta", "8052", {withDrawer}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the catalogue is built, so its first drawing already decides on the
        // button.
        day.backend.keepStoredPrinters(c.printers);
        show({900, 760}, true, QString::fromLatin1(c.pin));
        auto* button = inCatalog<CashDrawerButton>(QStringLiteral("abrir-gaveta"));
        EXPECT_EQ(button != nullptr && button->isVisible(), c.shown);
        if (button != nullptr) {
            EXPECT_TRUE(button->compact());
            EXPECT_EQ(button->size(), QSize(48, 48));
            saveScreenshot(&window, QStringLiteral("catalogo-gaveta"));
        }
        // Deleted at the end of the pass here, so that none is left when the part after the loop
        // shows its own.
        delete catalog;
    }

    day.backend.keepStoredPrinters({withDrawer});
    show({900, 760}, true, QStringLiteral("9416"));
    // The printer goes while the button is on the screen. Changing the store is not enough: the
    // model has to announce it before the catalogue looks again.
    day.backend.keepStoredPrinters({});
    data.notifyChanged();
    WidgetDriver::settle();
    EXPECT_EQ(inCatalog(QStringLiteral("abrir-gaveta")), nullptr) << "the drawer went with its printer";
}

} // namespace
} // namespace tepali
