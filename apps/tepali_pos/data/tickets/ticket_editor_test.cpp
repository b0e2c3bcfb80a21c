/*
 * Drives the ticket editor of a model over the demonstration back end and checks, for each change,
 * both the sentence answered and the ticket left behind. Many tests walk a table of cases, and
 * each row puts its own ticket under edit first, because the one editor lives through the whole
 * test. Stock is counted only for the product and option ids a case enters in the back end's map,
 * which the model reads again when products are looked up. The last test listens to the change
 * signal instead and counts how often it is heard.
 */
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

#include <memory>

#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/counted_stock.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/clock.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

const QString kRoleRefusal = QStringLiteral("Tu rol no permite tomar pedidos");
// The tests set this text themselves, so an answer equal to it shows that the editor hands the
// reason back unchanged.
const QString kReadOnly = QStringLiteral("Nora edita esta mesa en Caja 2");

/// The lines of a ticket as "id quantity status", in order.
QStringList linesOf(const std::optional<Ticket>& ticket) {
    QStringList lines;
    // No ticket and a ticket without lines both give an empty list, so a test that must tell them
    // apart looks at `ticket()` itself.
    for (const TicketItem& item : ticket ? ticket->items() : QList<TicketItem>{}) {
        lines.append(
            QStringLiteral("%1 %2 %3").arg(item.id()).arg(item.quantity()).arg(codeOf(item.status())));
    }
    return lines;
}

// Changes the status on a copy only, without a save or a kitchen order, so a case can start from a
// sent line directly.
TicketItem sent(TicketItem line) {
    return line.copyWith({.status = ItemStatus::sent});
}

/// The demonstration, counting the stock of the dishes and options a case sets.
class StockedBackend : public DemoBackend {
public:
    // Keyed by product id, such as "p-chicha", or by option id, such as "o-medio". An id that is
    // absent is not counted, which differs from a count of 0.
    QHash<QString, int> counted;

    // Lays the counts over the demonstration's products on each call, so a change to `counted`
    // shows at the next lookup.
    QList<Product> products() const override { return withCountedStock(DemoBackend::products(), counted); }
};

/// The model with the editor under test; stock is counted only where a case sets it.
class TicketEditorTest : public ::testing::Test {
protected:
    // The same editor serves all rows of a table, so its ticket and read-only reason carry over
    // from one row to the next unless they are set again.
    TicketEditor& editor() { return model.tickets().editor(); }

    // Reads the product as the model has it now, stock included, so a case must set its counts
    // before calling this.
    Product product(const QString& id) const {
        for (const Product& each : model.products()) {
            if (each.id() == id) {
                return each;
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty product goes back to the caller.
        ADD_FAILURE() << id.toStdString();
        return Product(Product::Fields{});
    }

    /// A pending line of a lomo saltado cooked medium.
    TicketItem lomo(const QString& lineId, int quantity = 1) const {
        // The chosen option "o-medio" matters to the stock tests: counting it limits this line
        // even though the dish itself is not counted.
        return TicketItem::fromProduct(product(QStringLiteral("p-lomo")), lineId, QStringLiteral("w-delia"),
                                       std::nullopt, quantity,
                                       {{QStringLiteral("m-termino"), {QStringLiteral("o-medio")}}});
    }

    BackedModel<StockedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    // Refers into `day`, which therefore has to be declared before it.
    PosData& model = day.model;
};

// A tap adds a dish only when the role takes orders, the dish is on sale and its counted stock covers
// one more beside the unsent lines; each refusal leaves the ticket as it was.
TEST_F(TicketEditorTest, AddingADishAnswersTheFirstRefusalOrAddsItsLine) {
    // The number in the sentence is the counted stock, not what is left after the unsent lines.
    const QString chichaLeft = QStringLiteral("Solo quedan 2 de Chicha morada 1 L");
    const struct {
        const char* name;
        QString productId;
        PosWorker worker;
        /// Units of chicha counted, when counted.
        std::optional<int> chichaStock;
        QList<TicketItem> before;
        // None means the dish must be added; otherwise this is the full sentence expected.
        std::optional<QString> refusal;
    } cases[] = {
        {"a plain dish", QStringLiteral("p-chicha"), delia(), std::nullopt, {}, std::nullopt},
        {"a role that takes no orders", QStringLiteral("p-chicha"), cook(), std::nullopt, {}, kRoleRefusal},
        {"the role before the dish", QStringLiteral("p-causa"), cook(), std::nullopt, {}, kRoleRefusal},
        {"a dish off sale",
         QStringLiteral("p-causa"),
         delia(),
         std::nullopt,
         {},
         QStringLiteral("Causa limeña está agotado o inactivo")},
        {"a dish whose stock ran out",
         QStringLiteral("p-chicha"),
         delia(),
         0,
         {},
         QStringLiteral("Chicha morada 1 L está agotado o inactivo")},
        {"unsent lines that use the stock up",
         QStringLiteral("p-chicha"),
         delia(),
         2,
         {lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1"), 2)},
         chichaLeft},
        {"sent lines, already off the stock",
         QStringLiteral("p-chicha"),
         delia(),
         2,
         {sent(lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1"), 2))},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the count of the row before, which would otherwise limit rows that count nothing.
        day.backend.counted.clear();
        // Tests whether a count was given, not whether it is above zero: the row with 0 does enter
        // a count, and that is what makes its dish unsellable.
        if (c.chichaStock) {
            day.backend.counted.insert(QStringLiteral("p-chicha"), *c.chichaStock);
        }
        const Ticket before(Ticket::Fields{.id = QStringLiteral("t"), .items = c.before});
        editor().setTicket(before);
        // Looked up after the count is set, since the product carries its stock. With 2 counted
        // and 2 unsent, one more needs 3 and is refused; with the same 2 already sent, one more
        // needs only 1 and fits. With 0 counted, the dish is refused as sold out before the lines
        // are weighed.
        const Product dish = product(c.productId);
        // Asking changes nothing, so the same question can be put first on its own, and the
        // attempt to add must then give the same answer.
        EXPECT_EQ(editor().refusalToAdd(dish, c.worker), c.refusal);
        EXPECT_EQ(editor().addProduct(dish, c.worker, QStringLiteral("l-new")), c.refusal);
        if (c.refusal) {
            // Compares the whole ticket, so a refusal that altered any compared field would show,
            // not just an extra line.
            EXPECT_EQ(editor().ticket(), before);
        } else {
            // Stops the test here if the line is missing, since `constLast` below needs a list
            // that is not empty.
            ASSERT_EQ(editor().ticket()->items().size(), c.before.size() + 1);
            const TicketItem& added = editor().ticket()->items().constLast();
            EXPECT_EQ(added.id(), QStringLiteral("l-new"));
            EXPECT_EQ(added.productId(), c.productId);
            EXPECT_EQ(added.addedBy(), c.worker.id());
        }
    }
}

// Taking a dish is checked before any dialog, so it stops at the role and the sale state only: the
// stock is weighed once the cash is open.
TEST_F(TicketEditorTest, TakingADishLeavesTheStockForLater) {
    // One unit counted and one already on an unsent line: taking the dish passes because it does
    // not look at the lines, while adding it would need 1 + 1 = 2.
    day.backend.counted.insert(QStringLiteral("p-chicha"), 1);
    editor().setTicket(
        dineIn(QStringLiteral("t"), {}, {lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1"))}));
    EXPECT_EQ(editor().refusalToTake(product(QStringLiteral("p-chicha")), delia()), std::nullopt);
    EXPECT_EQ(editor().refusalToAdd(product(QStringLiteral("p-chicha")), delia()),
              QStringLiteral("Solo quedan 1 de Chicha morada 1 L"));
}

TEST_F(TicketEditorTest, TheLinesChosenInTheOptionsSheetJoinTheTicketInOrder) {
    editor().setTicket(
        dineIn(QStringLiteral("t"), {}, {lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1"))}));
    EXPECT_EQ(editor().addProduct(product(QStringLiteral("p-lomo")), delia(), {lomo("l-2"), lomo("l-3", 2)}),
              std::nullopt);
    // The lines follow the one already there and keep their own ids and quantities; "l-3" stays
    // one line of 2.
    EXPECT_EQ(linesOf(editor().ticket()), (QStringList{"l-1 1 pending", "l-2 1 pending", "l-3 2 pending"}));
    // Adding prepared lines checks the role as well, so the ticket keeps its 3 lines.
    EXPECT_EQ(editor().addProduct(product(QStringLiteral("p-lomo")), cook(), {lomo("l-4")}), kRoleRefusal);
    EXPECT_EQ(editor().ticket()->items().size(), 3);
}

// The stepper meets the stock only on the way up, of the dish and of every option the line holds;
// zero removes the line, and a sent line or a read-only ticket keeps its quantity.
TEST_F(TicketEditorTest, AQuantityRisesOnlyWithinTheStock) {
    const struct {
        const char* name;
        QString lineId;
        int quantity;
        bool readOnly;
        std::optional<QString> refusal;
        // The lines of the whole ticket, so that a change to a neighbouring line is caught too.
        QStringList after;
    } cases[] = {
        {"up past the dish's stock",
         "l-chicha",
         3,
         false,
         QStringLiteral("Solo quedan 2 de Chicha morada 1 L"),
         {"l-chicha 2 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
        {"down",
         "l-chicha",
         1,
         false,
         std::nullopt,
         {"l-chicha 1 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
        {"down to zero", "l-chicha", 0, false, std::nullopt, {"l-lomo 1 pending", "l-sent 1 sent"}},
        {"up past an option's stock",
         "l-lomo",
         2,
         false,
         QStringLiteral("Solo quedan 1 de Término medio"),
         {"l-chicha 2 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
        {"a sent line",
         "l-sent",
         2,
         false,
         QStringLiteral("La cantidad de un producto enviado no se cambia: anúlalo y agrega uno nuevo"),
         {"l-chicha 2 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
        {"a line not on the ticket",
         "l-otra",
         2,
         false,
         QStringLiteral("Producto no encontrado en el ticket"),
         {"l-chicha 2 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
        {"a read-only ticket",
         "l-chicha",
         1,
         true,
         kReadOnly,
         {"l-chicha 2 pending", "l-lomo 1 pending", "l-sent 1 sent"}},
    };
    // Both counts are used up exactly by the lines below: 2 of chicha by "l-chicha" and 1 of the
    // option by "l-lomo". Raising the first to 3 or the second to 2 goes past them, while lowering
    // "l-chicha" to 1 or 0 is not weighed at all.
    day.backend.counted.insert(QStringLiteral("p-chicha"), 2);
    day.backend.counted.insert(QStringLiteral("o-medio"), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dish of "l-sent" is not counted, so the refusal to change it comes from its status
        // and not from the stock.
        editor().setTicket(
            dineIn(QStringLiteral("t"), {},
                   {lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-chicha"), 2), lomo("l-lomo"),
                    sent(lineOf(QStringLiteral("p-aji"), QStringLiteral("l-sent")))}));
        // Set in both directions in each row, because `setTicket` keeps whatever reason was there.
        editor().setReadOnlyReason(c.readOnly ? std::optional(kReadOnly) : std::nullopt);
        EXPECT_EQ(editor().changeQuantity(c.lineId, c.quantity), c.refusal);
        EXPECT_EQ(linesOf(editor().ticket()), c.after);
    }
}

// A pending line opens in the options sheet only while its dish is on the menu; what the sheet chose
// replaces it only while the line is still on the ticket under edit and still unsent.
TEST_F(TicketEditorTest, APendingLineIsEditedOrRemovedOnlyWhileItIsStillPending) {
    // Built by hand, since `fromProduct` needs a product and this line's product id is on no menu,
    // which is what makes `dishOf` answer none.
    const TicketItem retired(TicketItem::Fields{.id = QStringLiteral("l-viejo"),
                                                .productId = QStringLiteral("p-retirado"),
                                                .name = QStringLiteral("Plato viejo"),
                                                .unitPrice = Money(1500),
                                                .quantity = 1});
    // Two lines follow "l-1", one of them off the menu, so replacing "l-1" also shows that later
    // lines keep their order and need no dish on the menu.
    const Ticket ticket = dineIn(QStringLiteral("t"), {}, {lomo("l-1"), retired, lomo("l-2")});
    const struct {
        const char* name;
        TicketItem line;
        PosWorker worker;
        bool readOnly;
        std::optional<QString> refusal;
    } opening[] = {
        {"a dish on the menu", lomo("l-1"), delia(), false, std::nullopt},
        {"a dish off the menu", retired, delia(), false,
         QStringLiteral("Plato viejo ya no está en la carta: cambia la cantidad con − y +")},
        {"a role that takes no orders", lomo("l-1"), cook(), false, kRoleRefusal},
        {"a read-only ticket", lomo("l-1"), delia(), true, kReadOnly},
    };
    for (const auto& c : opening) {
        SCOPED_TRACE(c.name);
        editor().setTicket(ticket);
        editor().setReadOnlyReason(c.readOnly ? std::optional(kReadOnly) : std::nullopt);
        // The expected answers also fix the cause named: the line off the menu is tried by a
        // worker who may take orders, on a ticket that may be edited.
        EXPECT_EQ(editor().beginLineEdit(c.line, c.worker), c.refusal);
    }

    // Shared by two cases, a line that is gone and a different ticket under edit. The name comes
    // from the line handed in, as there may be no current one to read it from.
    const QString notThere =
        QStringLiteral("Lomo saltado ya no está en el ticket: no se guardaron los cambios");
    const struct {
        const char* name;
        /// The ticket under edit when the sheet closes.
        Ticket underEdit;
        // What the sheet chose; an empty list removes the line.
        QList<TicketItem> chosen;
        std::optional<QString> refusal;
        QStringList after;
    } closing[] = {
        {"replaced in its place",
         ticket,
         {lomo("l-x"), lomo("l-y")},
         std::nullopt,
         {"l-x 1 pending", "l-y 1 pending", "l-viejo 1 pending", "l-2 1 pending"}},
        {"removed", ticket, {}, std::nullopt, {"l-viejo 1 pending", "l-2 1 pending"}},
        {"sent meanwhile",
         dineIn(QStringLiteral("t"), {}, {sent(lomo("l-1"))}),
         {lomo("l-x")},
         QStringLiteral("Lomo saltado ya se envió a cocina: no se guardaron los cambios"),
         {"l-1 1 sent"}},
        {"gone meanwhile",
         dineIn(QStringLiteral("t"), {}, {lomo("l-2")}),
         {lomo("l-x")},
         notThere,
         {"l-2 1 pending"}},
        {"another ticket under edit",
         dineIn(QStringLiteral("otra"), {}, {lomo("l-1")}),
         {lomo("l-x")},
         notThere,
         {"l-1 1 pending"}},
    };
    // The last opening case left the editor read-only and `setTicket` does not clear that. Without
    // this reset each `editLine` below would answer the read-only reason.
    editor().setReadOnlyReason(std::nullopt);
    for (const auto& c : closing) {
        SCOPED_TRACE(c.name);
        editor().setTicket(c.underEdit);
        // The sheet's side is the same in each row: ticket "t" and "l-1" as a pending line. Only
        // the ticket under edit differs, so a row with "l-1" on ticket "otra" is refused although
        // the line id matches.
        EXPECT_EQ(editor().editLine(QStringLiteral("t"), lomo("l-1"), c.chosen), c.refusal);
        // In the first row "l-viejo" and "l-2" come off with "l-1", then "l-x" and "l-y" are added
        // and the two follow them again.
        EXPECT_EQ(linesOf(editor().ticket()), c.after);
    }
}

TEST_F(TicketEditorTest, TheModeChangesOnlyBeforeTheKitchenSawTheTicket) {
    const Ticket pending = dineIn(QStringLiteral("t"), {QStringLiteral("t-1")},
                                  {lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1"))});
    editor().setTicket(pending);
    EXPECT_EQ(editor().changeMode(ServiceMode::takeAway), std::nullopt);
    EXPECT_EQ(editor().ticket()->mode(), ServiceMode::takeAway);
    // The ticket started on table "t-1", so the change of mode has to clear its tables as well.
    EXPECT_TRUE(editor().ticket()->tableIds().isEmpty()) << "take-away uses no table";

    // Same ticket id and table as before, with the line sent, so only its status can explain the
    // different answer.
    const Ticket withSent = dineIn(QStringLiteral("t"), {QStringLiteral("t-1")},
                                   {sent(lineOf(QStringLiteral("p-chicha"), QStringLiteral("l-1")))});
    editor().setTicket(withSent);
    EXPECT_EQ(editor().changeMode(ServiceMode::takeAway),
              QStringLiteral("No se cambia la modalidad de un pedido ya enviado a cocina"));
    EXPECT_EQ(editor().ticket(), withSent);

    // This pending ticket accepted the same change above, so the refusal now comes from the
    // read-only reason alone.
    editor().setTicket(pending);
    editor().setReadOnlyReason(kReadOnly);
    EXPECT_EQ(editor().changeMode(ServiceMode::takeAway), kReadOnly);
    EXPECT_EQ(editor().ticket(), pending);
}

// Opening a free table carries a ticket never saved there; a saved one is left for a new ticket on
// that table unless it holds unsent lines, which would be lost.
TEST_F(TicketEditorTest, AFreeTableTakesTheTicketOrANewOne) {
    const QString busy = QStringLiteral("Guarda o vacía el ticket actual antes de abrir otra mesa");
    // Saved through the model so that the editor recognises it as a saved ticket. The save also
    // sends its line, leaving it without unsent work.
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l-1")}),
        delia()));
    // Starts as take-away without a table, so the first case shows the ticket turning to dine-in
    // as it takes one.
    const Ticket fresh = takeAway(QStringLiteral("nuevo"), {lineOf(QStringLiteral("p-chicha"), "l-9")});
    const struct {
        const char* name;
        Ticket before;
        std::optional<QString> refusal;
        /// Whether the ticket under edit is still the one given, else a new empty one.
        bool same;
        QStringList tables;
    } cases[] = {
        {"a ticket never saved", fresh, std::nullopt, true, {QStringLiteral("t-2")}},
        {"a saved ticket without unsent lines", saved, std::nullopt, false, {QStringLiteral("t-2")}},
        {"a saved ticket with unsent lines",
         saved.addItem(lineOf(QStringLiteral("p-chicha"), "l-2")),
         busy,
         true,
         {QStringLiteral("t-1")}},
    };
    // Table "t-2" is asked for in each row. The unsaved ticket moves there, the saved one is left
    // and an empty ticket starts there, and the one with unsent lines stays on "t-1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor().setTicket(c.before);
        EXPECT_EQ(editor().takeFreeTable(QStringLiteral("t-2")), c.refusal);
        ASSERT_TRUE(editor().ticket());
        // Compares two truth values, so the id must match when the ticket is kept and must differ
        // when a new one was started.
        EXPECT_EQ(editor().ticket()->id() == c.before.id(), c.same);
        // A new ticket starts with 0 lines; a kept one still has those it came with, whether it
        // moved or was refused.
        EXPECT_EQ(editor().ticket()->items().size(), c.same ? c.before.items().size() : 0);
        EXPECT_EQ(editor().ticket()->mode(), ServiceMode::dineIn);
        EXPECT_EQ(editor().ticket()->tableIds(), c.tables);
    }
}

// Every change the screen makes is heard once, and a refused one not at all: the sale screen and the
// catalogue draw from this signal alone.
TEST_F(TicketEditorTest, EachChangeIsHeardOnceAndARefusalNotAtAll) {
    // Called before the spy exists, so starting the ticket is not part of the counts below.
    editor().begin();
    const std::optional<Ticket> started = editor().ticket();
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->isEmpty());
    EXPECT_EQ(started->mode(), ServiceMode::dineIn);
    // The second call finds a ticket and does nothing. Equality with `started` includes its id, so
    // a fresh empty ticket would not pass.
    editor().begin();
    EXPECT_EQ(editor().ticket(), started) << "a ticket under edit stays";

    QSignalSpy heard(&editor(), &TicketEditor::ticketChanged);
    EXPECT_EQ(editor().addProduct(product(QStringLiteral("p-chicha")), delia(), QStringLiteral("l-1")),
              std::nullopt);
    EXPECT_EQ(editor().addProduct(product(QStringLiteral("p-causa")), delia(), QStringLiteral("l-2")),
              QStringLiteral("Causa limeña está agotado o inactivo"));
    EXPECT_EQ(editor().changeMode(ServiceMode::takeAway), std::nullopt);
    // The added dish and the new mode are heard once each and the refused dish not at all: 1 + 0 +
    // 1 = 2.
    EXPECT_EQ(heard.size(), 2);

    // Clearing the reason and starting the new ticket are heard as one change, which brings the
    // count to 3.
    editor().leave();
    EXPECT_EQ(heard.size(), 3);
    EXPECT_NE(editor().ticket()->id(), started->id());
    EXPECT_TRUE(editor().ticket()->isEmpty());
    // `leave` was given no mode, so the new ticket takes the one remembered from the change to
    // take-away and not the dine-in that `begin` uses.
    EXPECT_EQ(editor().ticket()->mode(), ServiceMode::takeAway) << "the left ticket's mode stays";
}

} // namespace
} // namespace tepali
