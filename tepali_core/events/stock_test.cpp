/*
 * Exercises the stock rules with small catalogues and tickets built by the helpers below. The
 * StockRules tests ask whether more units fit beside a ticket's pending lines, the StockChange
 * tests cover the limits of a manual change and the order in which they are reported, and the
 * StockDelta tests compare the units an event takes or gives back. Expected messages are compared
 * in full, so a change of wording in the rules must be repeated here.
 */
#include "tepali_core/events/stock.h"

#include <gtest/gtest.h>

#include "tepali_core/testing/sale_fixtures.h"

namespace tepali {
namespace {

// Counted, with a single unit in stock, so one more pending unit is enough to exhaust it.
const ModifierOption cheese(QStringLiteral("o1"), QStringLiteral("Queso extra"), Money(200), true, 1);
// Left without counted stock, so the checks skip it although a StockDelta still lists it.
const ModifierOption untracked(QStringLiteral("o2"), QStringLiteral("Ají"), Money(0));

// Every product offers both options. The name is built from the id, which is why messages about p1
// end in "Lomo p1".
Product product(const char* id, int stock, bool tracked = true) {
    return Product({.id = QString::fromUtf8(id),
                    .name = QStringLiteral("Lomo ") + QString::fromUtf8(id),
                    .modifiers = {Modifier({.id = QStringLiteral("m1"),
                                            .name = QStringLiteral("Extras"),
                                            .options = {cheese, untracked},
                                            .selectionType = SelectionType::multiple})},
                    .trackStock = tracked,
                    .stockQty = stock});
}

// Lines are pending unless a status is given, since pending lines are the ones StockRules counts.
TicketItem line(const char* id, const char* productId, int quantity, ItemStatus status = ItemStatus::pending,
                QList<SelectedOption> selections = {}) {
    return TicketItem({.id = QString::fromUtf8(id),
                       .productId = QString::fromUtf8(productId),
                       .name = QString::fromUtf8(productId),
                       .quantity = quantity,
                       .selections = std::move(selections),
                       .status = status});
}

// Option ids are what the rules compare; the group is the same "m1" that product() gives its
// modifier.
SelectedOption picked(const ModifierOption& option) {
    return SelectedOption(QStringLiteral("m1"), QStringLiteral("Extras"), option.id(), option.name(),
                          option.extraPrice());
}

TEST(StockRulesTest, PendingLinesOfTheProductCountAgainstItsStock) {
    const Product lomo = product("p1", 3);
    const QList<TicketItem> pendingTwo{line("i1", "p1", 2)};
    const QList<TicketItem> sentTwo{line("i1", "p1", 2, ItemStatus::sent)};
    const QString message = QStringLiteral("Solo quedan 3 de Lomo p1");
    // In the two rows that except i1, the quantity is the line's new total: raising it from 2 to 3
    // fits a stock of 3, because its old 2 units are left out, and 4 does not.
    const struct {
        const char* why;
        QList<TicketItem> items;
        std::optional<QString> exceptItemId;
        qint64 quantity;
        std::optional<QString> problem;
    } cases[] = {
        {"one more fits", pendingTwo, std::nullopt, 1, std::nullopt},
        {"two more do not", pendingTwo, std::nullopt, 2, message},
        {"sent lines are off the stock already", sentTwo, std::nullopt, 3, std::nullopt},
        {"raising the line to 3", pendingTwo, QStringLiteral("i1"), 3, std::nullopt},
        {"raising the line to 4", pendingTwo, QStringLiteral("i1"), 4, message},
        {"other products do not count", {line("i1", "p2", 5)}, std::nullopt, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StockRules::check(lomo, c.items, c.exceptItemId, {}, c.quantity), c.problem) << c.why;
    }
    // The default quantity of 1 does not fit a stock of -2, and the message shows the negative
    // stock as 0.
    EXPECT_EQ(StockRules::check(product("p1", -2), {}), QStringLiteral("Solo quedan 0 de Lomo p1"));
    // Without counted stock even 50 units on top of 2 pending ones pass.
    EXPECT_EQ(StockRules::check(product("p1", 0, false), pendingTwo, std::nullopt, {}, 50), std::nullopt);
}

TEST(StockRulesTest, TrackedOptionsCountOnPendingLinesOfAnyProduct) {
    // The pending line belongs to p2 while the checks below are for p1, so only the option's stock
    // can be what runs out.
    const QList<TicketItem> items{line("i1", "p2", 2, ItemStatus::pending, {picked(cheese)})};
    const QStringList cheeseAndChili{QStringLiteral("o2"), QStringLiteral("o1"), QStringLiteral("o1")};
    // The uncounted o2 is passed over, then o1 needs 1 + 2 units against a stock of 1.
    EXPECT_EQ(StockRules::check(product("p1", 10), items, std::nullopt, cheeseAndChili),
              QStringLiteral("Solo quedan 1 de Queso extra"));
    // With i1 left out, o1 needs 1 unit and has 1. Its id appears twice in the list, and counting
    // it twice would make this fail.
    EXPECT_EQ(StockRules::check(product("p1", 10), items, QStringLiteral("i1"), cheeseAndChili),
              std::nullopt);
    // Neither an uncounted option nor an id the product does not have can block the sale.
    EXPECT_EQ(StockRules::check(product("p1", 10), items, std::nullopt,
                                {QStringLiteral("o2"), QStringLiteral("zz")}),
              std::nullopt);
    // The quantity applies to the option too: 2 units of the product need 2 of o1, even with no
    // pending lines.
    EXPECT_EQ(StockRules::check(product("p1", 10), {}, std::nullopt, {QStringLiteral("o1")}, 2),
              QStringLiteral("Solo quedan 1 de Queso extra"));
}

TEST(StockChangeTest, LimitsOfAManualChange) {
    const auto change = [](StockMode mode, qint64 quantity, const QString& note = QString()) {
        return StockChange(StockTarget::product, QStringLiteral("p1"), QStringLiteral("Chicha"), mode,
                           quantity, note);
    };
    const QString range = QStringLiteral("El stock va de 0 a 100 000");
    const QString amount = QStringLiteral("Escribe cuánto agregar (o restar)");
    // Rows sit on both sides of each limit. The padded note has 104 characters but 100 once
    // trimmed, so it passes. The last row breaks both the note and the range limits and expects
    // the note's message, which fixes the order of the checks.
    const struct {
        StockChange change;
        std::optional<qint64> current;
        std::optional<QString> problem;
    } cases[] = {
        {change(StockMode::setTo, 100'000), std::nullopt, std::nullopt},
        {change(StockMode::setTo, 0), 50, std::nullopt},
        {change(StockMode::setTo, 100'001), std::nullopt, range},
        {change(StockMode::setTo, -1), std::nullopt, range},
        {change(StockMode::add, -100'000), 5, std::nullopt},
        {change(StockMode::add, 0), 5, amount},
        {change(StockMode::add, 100'001), std::nullopt, amount},
        {change(StockMode::add, -100'001), std::nullopt, amount},
        {change(StockMode::add, 10), 99'995, QStringLiteral("El stock va hasta 100 000")},
        {change(StockMode::add, 5), 99'995, std::nullopt},
        {change(StockMode::add, 100'000), std::nullopt, std::nullopt},
        {change(StockMode::add, 1, QStringLiteral("  ") + QString(100, u'a') + QStringLiteral("  ")), 0,
         std::nullopt},
        {change(StockMode::add, 1, QString(101, u'a')), 0,
         QStringLiteral("La nota puede tener hasta 100 letras")},
        {change(StockMode::setTo, -5, QString(101, u'a')), 0,
         QStringLiteral("La nota puede tener hasta 100 letras")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.change.problem(c.current), c.problem)
            << codeOf(c.change.mode()).toStdString() << " " << c.change.quantity();
    }
    // The quantity of -5 is out of range as well, but uncounted stock is reported before anything
    // else.
    EXPECT_EQ(change(StockMode::setTo, -5).problem(std::nullopt, false),
              QStringLiteral("Activa «Controlar stock» en Chicha antes de cambiar su stock"));
    EXPECT_EQ(change(StockMode::add, 1, QStringLiteral("  caja nueva ")).cleanNote(),
              QStringLiteral("caja nueva"));
    // A note of spaces alone becomes no note rather than an empty text.
    EXPECT_EQ(change(StockMode::add, 1, QStringLiteral("   ")).cleanNote(), std::nullopt);
    // The code is "set", not the enumerator's name, and differs from it on purpose of the table's
    // entry.
    EXPECT_EQ(codeOf(StockMode::setTo), QStringLiteral("set"));
    EXPECT_EQ(codeOf(StockTarget::option), QStringLiteral("option"));
}

const QDateTime stockAt(QDate(2026, 12, 14), QTime(21, 0), Qt::UTC);

// The events need a ticket, but the deltas come from the lines passed beside it or, for a single
// void, from the voided item.
Ticket ticketOf(QList<TicketItem> items) {
    return Ticket({.id = QStringLiteral("t1"), .items = std::move(items)});
}

TEST(StockDeltaTest, SentLinesTakeTheirProductsAndEachDistinctOption) {
    const QList<TicketItem> sent{line("i1", "p1", 2, ItemStatus::sent),
                                 line("i2", "p1", 1, ItemStatus::sent, {picked(cheese), picked(cheese)})};
    // Two lines of p1 merge into one entry, -(2 + 1) = -3. The cheese picked twice on the second
    // line takes 1 unit, not 2.
    const StockDelta saved = StockDelta::of(TicketSaved(ticketOf(sent), sent, true, stockAt, std::nullopt));
    EXPECT_EQ(saved.products(), (QList<StockCount>{{QStringLiteral("p1"), -3}}));
    EXPECT_EQ(saved.options(), (QList<StockCount>{{QStringLiteral("o1"), -1}}));

    // The p2 line comes first, so it must stay first in the result although p1 has the lower id.
    const QList<TicketItem> mixed{line("i1", "p2", 4, ItemStatus::sent, {picked(untracked), picked(cheese)}),
                                  line("i2", "p1", 1, ItemStatus::sent, {picked(cheese)})};
    const ClosedSale sale(
        QStringLiteral("s1"), {Payment(test::cashMethod(), Money(100))},
        Receipt({.id = QStringLiteral("r1"), .number = ReceiptNumber(QStringLiteral("P01"), 1)}),
        ticketOf(mixed));
    const StockDelta charged = StockDelta::of(SaleClosed(sale, mixed, false, std::nullopt));
    EXPECT_EQ(charged.products(),
              (QList<StockCount>{{QStringLiteral("p2"), -4}, {QStringLiteral("p1"), -1}}));
    // The uncounted o2 is listed as well, since a delta does not look at the catalogue. For o1 the
    // two products add up: -(4 + 1) = -5.
    EXPECT_EQ(charged.options(), (QList<StockCount>{{QStringLiteral("o2"), -4}, {QStringLiteral("o1"), -5}}));
    // The sale's ticket still holds both lines. Only the list of lines sent by the charge moves
    // stock, so an empty list gives an empty delta.
    EXPECT_TRUE(StockDelta::of(SaleClosed(sale, {}, false, std::nullopt)).isEmpty());
}

TEST(StockDeltaTest, VoidedSentLinesGiveStockBack) {
    const TicketItem voided = line("i1", "p1", 2, ItemStatus::voided, {picked(cheese)});
    const StockDelta one =
        StockDelta::of(ItemVoided(ticketOf({voided}), voided, QStringLiteral("w1"), stockAt, {}));
    // The same line that would take 2 units when sent gives back +2 when voided, for its product
    // and its option alike.
    EXPECT_EQ(one.products(), (QList<StockCount>{{QStringLiteral("p1"), 2}}));
    EXPECT_EQ(one.options(), (QList<StockCount>{{QStringLiteral("o1"), 2}}));
    // Voiding a ticket gives back the lines in the list, here including a p3 line that the ticket
    // itself does not hold.
    const StockDelta all =
        StockDelta::of(TicketVoided(ticketOf({voided}), {voided, line("i2", "p3", 1, ItemStatus::voided)},
                                    QStringLiteral("w1"), stockAt, std::nullopt, {}));
    EXPECT_EQ(all.products(), (QList<StockCount>{{QStringLiteral("p1"), 2}, {QStringLiteral("p3"), 1}}));
}

TEST(StockDeltaTest, OtherEventsChangeNoStock) {
    const CashSession session =
        CashSession::open(QStringLiteral("s1"), Money(0), QStringLiteral("w1"), stockAt);
    EXPECT_TRUE(StockDelta::of(CashOpened(session)).isEmpty());
    EXPECT_TRUE(StockDelta::of(CashClosed(session)).isEmpty());
    // The ticket carries a sent line, yet moving it between tables must not take its stock a
    // second time.
    EXPECT_TRUE(StockDelta::of(TicketTablesChanged(ticketOf({line("i1", "p1", 2, ItemStatus::sent)}), {},
                                                   QStringLiteral("w1"), stockAt, {}))
                    .isEmpty());
    EXPECT_TRUE(
        StockDelta::of(Audited(AuditEntry::pinFailed(QStringLiteral("a1"), stockAt, PinPrompt::signIn, 1)))
            .isEmpty());
}

} // namespace
} // namespace tepali
