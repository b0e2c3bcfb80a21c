/*
 * Pins down the rules for changing a ticket and its lines, treating both as values: an operation
 * returns a changed copy, and several tests check that the source stayed as it was. Small builders
 * make tickets in a chosen state, so a test spells out only the lines that matter to it. Refusals
 * go through expectRefused with an exception type and the Spanish message, so rewording a message
 * in the ticket code breaks tests here. StateError answers an operation that the current state
 * forbids, InvalidArgumentError a bad argument. The last tests cover status codes and the JSON
 * form of a selected option.
 */
#include "tepali_core/sale/ticket.h"

#include <functional>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/expect_refused.h"

namespace tepali {
namespace {

// Sample lines carry this fixed time as sentAt; tests that need a different moment add seconds to
// it, so an overwritten timestamp shows up as a difference.
const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0), Qt::LocalTime);

// Derives sentAt from the status: a pending line has none, while sent and voided lines get noon,
// because a line can be voided only after it was sent.
TicketItem ticketLine(const QString& id, ItemStatus status = ItemStatus::pending, qint64 priceCents = 1200,
                      int quantity = 1) {
    return TicketItem({.id = id,
                       .productId = QStringLiteral("p-") + id,
                       .name = QStringLiteral("Lomo saltado"),
                       .unitPrice = Money(priceCents),
                       .quantity = quantity,
                       .status = status,
                       .sentAt = status == ItemStatus::pending ? std::nullopt : std::optional(noon)});
}

// Gives table m1 to dine-in tickets only, in keeping with the rule that take-away uses no table.
// The ticket id is fixed, so tickets built from equal arguments can be compared whole.
Ticket sampleTicket(QList<TicketItem> items, ServiceMode mode = ServiceMode::dineIn,
                    TicketStatus status = TicketStatus::open) {
    return Ticket(
        {.id = QStringLiteral("t1"),
         .mode = mode,
         .items = std::move(items),
         .tableIds = mode == ServiceMode::dineIn ? QStringList{QStringLiteral("m1")} : QStringList{},
         .status = status});
}

// Collects the ids of the lines, not of tickets, in list order, so one comparison checks both
// which lines are present and their sequence.
QStringList ticketIdsOf(const QList<TicketItem>& items) {
    QStringList ids;
    for (const TicketItem& item : items) {
        ids.append(item.id());
    }
    return ids;
}

TEST(TicketItemTest, TotalsAddOptionsAndIgnoreVoidedLines) {
    const TicketItem item(
        {.id = QStringLiteral("i1"),
         .unitPrice = Money(1200),
         .quantity = 2,
         .selections = {SelectedOption(QStringLiteral("m1"), QStringLiteral("Extras"), QStringLiteral("o1"),
                                       QStringLiteral("Queso"), Money(300)),
                        SelectedOption(QStringLiteral("m2"), QStringLiteral("Término"), QStringLiteral("o2"),
                                       QStringLiteral("A punto"), Money(0))}});
    // Option extras are charged per unit: 1200 + 300 + 0 = 1500, and the quantity 2 then makes
    // 3000.
    EXPECT_EQ(item.unitTotal(), Money(1500));
    EXPECT_EQ(item.total(), Money(3000));
    // Voiding brings the charged total to zero, but originalTotal still gives 3000, so the voided
    // amount is not lost.
    const TicketItem voidedItem = item.copyWith({.status = ItemStatus::voided});
    EXPECT_EQ(voidedItem.total(), Money::zero);
    EXPECT_EQ(voidedItem.originalTotal(), Money(3000));
    EXPECT_EQ(item.status(), ItemStatus::pending);
}

TEST(TicketTest, DerivedValuesCountOnlyActiveLines) {
    const Ticket t = sampleTicket({ticketLine(QStringLiteral("a"), ItemStatus::pending, 1000, 2),
                                   ticketLine(QStringLiteral("b"), ItemStatus::sent, 500, 3),
                                   ticketLine(QStringLiteral("c"), ItemStatus::voided, 700, 4)});
    // Line a gives 2 × 1000 and b gives 3 × 500, together 3500; the voided c would have added
    // 2800. itemCount adds up quantities, 2 + 3 = 5, rather than counting the two active lines.
    EXPECT_EQ(t.total(), Money(3500));
    EXPECT_EQ(t.itemCount(), 5);
    EXPECT_EQ(ticketIdsOf(t.activeItems()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ticketIdsOf(t.pendingItems()), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(t.hasPendingItems());
    EXPECT_FALSE(t.isEmpty());
    // Emptiness looks at active lines, so a ticket holding nothing but voided lines is empty even
    // though items() is not.
    EXPECT_TRUE(sampleTicket({ticketLine(QStringLiteral("c"), ItemStatus::voided)}).isEmpty());
    EXPECT_EQ(sampleTicket({}).total(), Money::zero);
}

// A paid or voided ticket is final: any change reaching it would rewrite a closed sale.
TEST(TicketTest, ClosedTicketRefusesEveryChange) {
    // Pairs a label with an operation that has usable arguments for the ticket built below, where
    // a is pending and b is sent, so the closed status is the only ground left for refusal. Even
    // withMode to the mode already set must throw here, although on an open ticket it changes
    // nothing. The copy for withPendingFrom carries a line the closed ticket lacks, because with
    // nothing to add that call does not throw.
    const std::pair<const char*, std::function<void(const Ticket&)>> changes[] = {
        {"addItem", [](const Ticket& t) { t.addItem(ticketLine(QStringLiteral("n"))); }},
        {"changeQuantity", [](const Ticket& t) { t.changeQuantity(QStringLiteral("a"), 2); }},
        {"removePendingItem", [](const Ticket& t) { t.removePendingItem(QStringLiteral("a")); }},
        {"withTables", [](const Ticket& t) { t.withTables({QStringLiteral("m2")}); }},
        {"withMode", [](const Ticket& t) { t.withMode(ServiceMode::dineIn); }},
        {"withCustomerName", [](const Ticket& t) { t.withCustomerName(QStringLiteral("Ana")); }},
        {"withOrderNumber", [](const Ticket& t) { t.withOrderNumber(QStringLiteral("A-1")); }},
        {"markPendingAsSent", [](const Ticket& t) { t.markPendingAsSent(noon); }},
        {"markPaid", [](const Ticket& t) { t.markPaid(); }},
        {"voidItem",
         [](const Ticket& t) {
             // Line b is the sent one; naming the pending a would be refused for its own status
             // even on an open ticket.
             t.voidItem(QStringLiteral("b"), noon, QStringLiteral("w"), QStringLiteral("x"));
         }},
        {"voidTicket", [](const Ticket& t) { t.voidTicket(noon, QStringLiteral("w"), QStringLiteral("x")); }},
        {"withPendingFrom",
         [](const Ticket& t) { t.withPendingFrom(sampleTicket({ticketLine(QStringLiteral("new"))})); }},
    };
    for (const TicketStatus status : {TicketStatus::paid, TicketStatus::voided}) {
        const Ticket closed =
            sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("b"), ItemStatus::sent)},
                         ServiceMode::dineIn, status);
        for (const auto& [name, change] : changes) {
            // The operations share a single check, so without this trace a failure would not say
            // which of them was accepted.
            SCOPED_TRACE(name);
            expectRefused<StateError>([&] { change(closed); }, "El ticket ya está cerrado");
        }
        // Recording the opening is the exception to the closed rule: it still fills in a missing
        // opener and time, and leaves the status as it was.
        const Ticket opened = closed.opened(noon, QStringLiteral("w1"));
        EXPECT_EQ(opened.openedBy(), QStringLiteral("w1"));
        EXPECT_EQ(opened.status(), status);
    }
}

TEST(TicketTest, AddItemAppendsWithoutMergingAndLeavesTheOriginal) {
    const Ticket empty = sampleTicket({});
    // The second call works on the ticket returned by the first, so the result has both lines in
    // the order added while the starting ticket keeps none.
    const Ticket twice =
        empty.addItem(ticketLine(QStringLiteral("a"))).addItem(ticketLine(QStringLiteral("b")));
    EXPECT_EQ(ticketIdsOf(twice.items()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(empty.items().isEmpty());
}

TEST(TicketTest, ChangeQuantityReplacesOrRemovesOnlyPendingLines) {
    const Ticket t = sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("b")),
                                   ticketLine(QStringLiteral("s"), ItemStatus::sent)});
    // The changed line keeps its place in the list; only its quantity differs.
    const Ticket three = t.changeQuantity(QStringLiteral("a"), 3);
    EXPECT_EQ(ticketIdsOf(three.items()), ticketIdsOf(t.items()));
    EXPECT_EQ(three.items().first().quantity(), 3);
    // A quantity of zero or below removes the line instead of storing it, as 0 does for a here and
    // -2 for b below.
    EXPECT_EQ(ticketIdsOf(t.changeQuantity(QStringLiteral("a"), 0).items()),
              (QStringList{QStringLiteral("b"), QStringLiteral("s")}));
    EXPECT_EQ(ticketIdsOf(t.changeQuantity(QStringLiteral("b"), -2).items()),
              (QStringList{QStringLiteral("a"), QStringLiteral("s")}));
    // Zero would take the removal path and 2 the replacement path; a sent line must be refused on
    // both, with the same message.
    for (const int quantity : {0, 2}) {
        expectRefused<StateError>(
            [&] { t.changeQuantity(QStringLiteral("s"), quantity); },
            "La cantidad de un producto enviado no se cambia: anúlalo y agrega uno nuevo");
    }
    // An id that matches no line is a bad argument, not a state problem, hence the different
    // exception type.
    expectRefused<InvalidArgumentError>([&] { t.changeQuantity(QStringLiteral("zz"), 1); },
                                        "Producto no encontrado en el ticket");
}

TEST(TicketTest, RemovePendingItemRefusesSentLines) {
    const Ticket t =
        sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("s"), ItemStatus::sent)});
    EXPECT_EQ(ticketIdsOf(t.removePendingItem(QStringLiteral("a")).items()),
              QStringList{QStringLiteral("s")});
    // Once sent, a line may leave the total only by being voided with a reason, which keeps a
    // record of it on the ticket.
    expectRefused<StateError>([&] { t.removePendingItem(QStringLiteral("s")); },
                              "Un producto enviado a cocina se anula con motivo, no se quita");
    // Caught by hand because the test also reads the argument name and the offending value carried
    // by the error.
    try {
        t.removePendingItem(QStringLiteral("zz"));
        // Reached only if nothing was thrown; without it the test would pass when an unknown id is
        // silently accepted.
        ADD_FAILURE() << "unknown line removed";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.argumentName(), QStringLiteral("itemId"));
        EXPECT_EQ(error.value(), QStringLiteral("zz"));
    }
}

TEST(TicketTest, TablesBelongToDineInOnly) {
    const Ticket dineIn = sampleTicket({});
    // Repeated tables are dropped and the first occurrence keeps its place: m2, m3, m2 becomes m2,
    // m3.
    EXPECT_EQ(
        dineIn.withTables({QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m2")}).tableIds(),
        (QStringList{QStringLiteral("m2"), QStringLiteral("m3")}));
    // An empty list is refused here, yet a dine-in ticket can still be without tables after a
    // change of mode.
    expectRefused<InvalidArgumentError>([&] { dineIn.withTables({}); }, "Elige al menos una mesa");
    const Ticket takeAway = sampleTicket({}, ServiceMode::takeAway);
    expectRefused<StateError>([&] { takeAway.withTables({QStringLiteral("m1")}); },
                              "Para Llevar no usa mesa");
    // The mode is checked before the list, so an empty list on a take-away ticket gets the
    // take-away message and not the request to choose a table.
    expectRefused<StateError>([&] { takeAway.withTables({}); }, "Para Llevar no usa mesa");
}

TEST(TicketTest, ModeChangesOnlyBeforeAnythingReachesTheKitchen) {
    const Ticket dineIn = sampleTicket({ticketLine(QStringLiteral("a"))});
    // Switching to take-away drops the tables, and switching back does not restore them: the
    // ticket is then dine-in with no table until withTables is called.
    const Ticket takeAway = dineIn.withMode(ServiceMode::takeAway);
    EXPECT_EQ(takeAway.mode(), ServiceMode::takeAway);
    EXPECT_TRUE(takeAway.tableIds().isEmpty());
    EXPECT_TRUE(takeAway.withMode(ServiceMode::dineIn).tableIds().isEmpty());
    EXPECT_EQ(dineIn.withMode(ServiceMode::dineIn), dineIn);

    // A voided line blocks the change as much as a sent one, since it had reached the kitchen
    // before it was voided.
    for (const ItemStatus status : {ItemStatus::sent, ItemStatus::voided}) {
        const Ticket sent =
            sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("s"), status)});
        expectRefused<StateError>([&] { sent.withMode(ServiceMode::takeAway); },
                                  "No se cambia la modalidad de un pedido ya enviado a cocina");
        // Asking for the mode already set returns an equal ticket even after sending, so callers
        // need not compare modes first.
        EXPECT_EQ(sent.withMode(ServiceMode::dineIn), sent);
        const Ticket sentTakeAway =
            sampleTicket({ticketLine(QStringLiteral("s"), status)}, ServiceMode::takeAway);
        expectRefused<StateError>([&] { sentTakeAway.withMode(ServiceMode::dineIn); },
                                  "No se cambia la modalidad de un pedido ya enviado a cocina");
    }
}

TEST(TicketTest, CleansCustomerNames) {
    // Blank names become nullopt, outer whitespace goes, and inner runs, tabs included, shrink to
    // one space. The result is cut to 30 characters: 26 + 5 = 31 letters lose the last one. In the
    // emoji row, 29 letters plus one emoji make 30 characters although they take 31 UTF-16 units,
    // so counting QString units would give a wrong cut.
    const struct {
        std::optional<QString> typed;
        std::optional<QString> cleaned;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("    "), std::nullopt},
        {QStringLiteral("  Ana \t  María  "), QStringLiteral("Ana María")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyzabcde"), QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd")},
        {QStringLiteral("ñañañañañañañañañañañañañañañaÑ"), QStringLiteral("ñañañañañañañañañañañañañañaña")},
        // The cut may leave a space at the end, which goes too.
        {QStringLiteral("abcdefghijklmnopqrstuvwxyzabc def"),
         QStringLiteral("abcdefghijklmnopqrstuvwxyzabc")},
        // Characters outside the basic plane count once, and are never cut in half.
        {QString(29, u'a') + QStringLiteral("😀😀"), QString(29, u'a') + QStringLiteral("😀")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ticket::cleanCustomerName(c.typed), c.cleaned)
            << c.typed.value_or(QStringLiteral("<none>")).toStdString();
    }
    const Ticket named =
        sampleTicket({}, ServiceMode::takeAway).withCustomerName(QStringLiteral(" Ana  María "));
    EXPECT_EQ(named.customerName(), QStringLiteral("Ana María"));
    // The new name is cleaned before it is stored, so one that differs only in spacing gives an
    // equal ticket.
    EXPECT_EQ(named.withCustomerName(QStringLiteral("Ana María ")), named);
    EXPECT_EQ(named.withCustomerName(std::nullopt).customerName(), std::nullopt);
    // The constructor cleans as well, so a ticket built directly from its fields follows the same
    // rule as withCustomerName.
    EXPECT_EQ(Ticket({.id = QStringLiteral("t"), .customerName = QStringLiteral("  Luis ")}).customerName(),
              QStringLiteral("Luis"));
}

TEST(TicketTest, OrderNumberAndOpeningAreSetOnce) {
    const Ticket numbered = sampleTicket({}).withOrderNumber(QStringLiteral("A-7"));
    EXPECT_EQ(numbered.orderNumber(), QStringLiteral("A-7"));
    // A second number is ignored without an error, so callers must read orderNumber() back to
    // learn which one holds.
    EXPECT_EQ(numbered.withOrderNumber(QStringLiteral("A-8")).orderNumber(), QStringLiteral("A-7"));

    const QDateTime later = noon.addSecs(600);
    const Ticket opened = sampleTicket({}).opened(noon, QStringLiteral("w1"));
    EXPECT_EQ(opened.openedBy(), QStringLiteral("w1"));
    EXPECT_EQ(opened.openedAt(), noon);
    // Once both opener and time are known, a repeated opening changes neither.
    EXPECT_EQ(opened.opened(later, QStringLiteral("w2")), opened);
    // The two opening fields are filled independently: the known opener w1 stays, while the
    // missing time is taken from this later call.
    const Ticket halfOpened = Ticket({.id = QStringLiteral("t"), .openedBy = QStringLiteral("w1")})
                                  .opened(later, QStringLiteral("w2"));
    EXPECT_EQ(halfOpened.openedBy(), QStringLiteral("w1"));
    EXPECT_EQ(halfOpened.openedAt(), later);
}

TEST(TicketTest, SendingMarksOnlyPendingLines) {
    const QDateTime later = noon.addSecs(600);
    const Ticket sent =
        sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("s"), ItemStatus::sent),
                      ticketLine(QStringLiteral("v"), ItemStatus::voided)})
            .markPendingAsSent(later);
    EXPECT_EQ(sent.items()[0].status(), ItemStatus::sent);
    EXPECT_EQ(sent.items()[0].sentAt(), later);
    // The line sent earlier keeps its noon stamp; only a, pending until now, receives the time 600
    // seconds later.
    EXPECT_EQ(sent.items()[1].sentAt(), noon);
    EXPECT_EQ(sent.items()[2].status(), ItemStatus::voided);
    EXPECT_FALSE(sent.hasPendingItems());
}

TEST(TicketTest, MarkPaidNeedsAnActiveLine) {
    // An active line is enough for payment; it need not have been sent, as this one is still
    // pending.
    EXPECT_EQ(sampleTicket({ticketLine(QStringLiteral("a"))}).markPaid().status(), TicketStatus::paid);
    // No lines at all and nothing but voided lines are refused alike, because payment depends on
    // active lines.
    for (const auto& items :
         {QList<TicketItem>{}, QList<TicketItem>{ticketLine(QStringLiteral("v"), ItemStatus::voided)}}) {
        expectRefused<StateError>([&] { sampleTicket(items).markPaid(); },
                                  "No se puede cobrar un ticket vacío");
    }
}

TEST(TicketTest, VoidItemNeedsAReasonAndASentLine) {
    const Ticket t =
        sampleTicket({ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("s"), ItemStatus::sent),
                      ticketLine(QStringLiteral("v"), ItemStatus::voided)});
    // The reason is checked before the line is looked up.
    expectRefused<InvalidArgumentError>(
        [&] { t.voidItem(QStringLiteral("zz"), noon, QStringLiteral("w"), QStringLiteral("   ")); },
        "El motivo de anulación es obligatorio");
    expectRefused<InvalidArgumentError>(
        [&] { t.voidItem(QStringLiteral("zz"), noon, QStringLiteral("w"), QStringLiteral("x")); },
        "Producto no encontrado en el ticket");
    // A pending line is to be removed rather than voided, and a line already voided cannot be
    // voided again, so its first reason, author and time stay.
    for (const char* id : {"a", "v"}) {
        expectRefused<StateError>(
            [&] { t.voidItem(QString::fromUtf8(id), noon, QStringLiteral("w"), QStringLiteral("x")); },
            "Solo se anulan productos ya enviados a cocina");
    }
    // Differs from noon so that the checks below can tell voidedAt from sentAt, which must survive
    // the voiding.
    const QDateTime later = noon.addSecs(900);
    const TicketItem voided =
        t.voidItem(QStringLiteral("s"), later, QStringLiteral("sup"), QStringLiteral("  se enfrió "))
            .items()[1];
    EXPECT_EQ(voided.status(), ItemStatus::voided);
    EXPECT_EQ(voided.voidReason(), QStringLiteral("se enfrió"));
    EXPECT_EQ(voided.voidedBy(), QStringLiteral("sup"));
    EXPECT_EQ(voided.voidedAt(), later);
    EXPECT_EQ(voided.sentAt(), noon);
}

TEST(TicketTest, VoidTicketDropsPendingAndVoidsSentLines) {
    // Built from its fields instead of through sampleTicket, to set the order number, review flag,
    // opener and device that voiding must carry over.
    const Ticket t =
        Ticket({.id = QStringLiteral("t1"),
                .items = {ticketLine(QStringLiteral("a")), ticketLine(QStringLiteral("s"), ItemStatus::sent),
                          ticketLine(QStringLiteral("v"), ItemStatus::voided)},
                .tableIds = {QStringLiteral("m1")},
                .orderNumber = QStringLiteral("A-3"),
                .needsReview = true,
                .openedBy = QStringLiteral("w1"),
                .deviceId = QStringLiteral("d1")});
    // Any whitespace counts as blank: a lone tab is refused like an empty reason.
    expectRefused<InvalidArgumentError>(
        [&] { t.voidTicket(noon, QStringLiteral("w"), QStringLiteral("\t")); },
        "El motivo de anulación es obligatorio");
    const Ticket voided = t.voidTicket(noon, QStringLiteral("sup"), QStringLiteral(" cliente se fue "));
    // Pending a disappears because the kitchen never received it, while s is voided and kept
    // beside v, which was voided before.
    EXPECT_EQ(ticketIdsOf(voided.items()), (QStringList{QStringLiteral("s"), QStringLiteral("v")}));
    // The trimmed reason for the ticket is also written on the line that this call voids.
    EXPECT_EQ(voided.items()[0].voidReason(), QStringLiteral("cliente se fue"));
    EXPECT_EQ(voided.status(), TicketStatus::voided);
    EXPECT_EQ(voided.total(), Money::zero);
    EXPECT_EQ(voided.voidReason(), QStringLiteral("cliente se fue"));
    EXPECT_EQ(voided.voidedBy(), QStringLiteral("sup"));
    EXPECT_EQ(voided.voidedAt(), noon);
    EXPECT_EQ(voided.tableIds(), t.tableIds());
    EXPECT_EQ(voided.orderNumber(), t.orderNumber());
    EXPECT_TRUE(voided.needsReview());
    EXPECT_EQ(voided.openedBy(), t.openedBy());
    EXPECT_EQ(voided.deviceId(), t.deviceId());
}

// Merging a newer copy with unsaved local lines must neither lose nor double a line.
TEST(TicketTest, WithPendingFromAppendsOnlyMissingPendingLines) {
    const Ticket newer =
        sampleTicket({ticketLine(QStringLiteral("s"), ItemStatus::sent), ticketLine(QStringLiteral("a"))});
    // Only x and y should be carried over: s and a already exist in the newer copy by id, and z is
    // missing there but is not pending.
    const Ticket local =
        sampleTicket({ticketLine(QStringLiteral("s"), ItemStatus::pending), ticketLine(QStringLiteral("a")),
                      ticketLine(QStringLiteral("x")), ticketLine(QStringLiteral("y")),
                      ticketLine(QStringLiteral("z"), ItemStatus::sent)});
    EXPECT_EQ(
        ticketIdsOf(newer.withPendingFrom(local).items()),
        (QStringList{QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y")}));
    // For a line present in both copies the newer one wins, so the local pending s does not undo
    // the sending.
    EXPECT_EQ(newer.withPendingFrom(local).items()[0].status(), ItemStatus::sent);

    const Ticket paid = newer.markPaid();
    // With a already present there is nothing to add, so even a paid ticket comes back unchanged;
    // x and y in the next call would really alter it, and that is refused.
    EXPECT_EQ(paid.withPendingFrom(sampleTicket({ticketLine(QStringLiteral("a"))})), paid);
    expectRefused<StateError>([&] { paid.withPendingFrom(local); }, "El ticket ya está cerrado");
}

TEST(TicketStatusTest, CodesReadBackAndUnknownCodesAreRefused) {
    // If two statuses shared a code, one of them would read back as the other and fail here.
    for (const ItemStatus status : valuesOf<ItemStatus>()) {
        EXPECT_EQ(fromCode<ItemStatus>(codeOf(status)), status);
    }
    for (const TicketStatus status : valuesOf<TicketStatus>()) {
        EXPECT_EQ(fromCode<TicketStatus>(codeOf(status)), status);
    }
    // The round trip passes with any consistent spelling, so these literals hold the actual codes
    // in place.
    EXPECT_EQ(codeOf(ItemStatus::sent), QStringLiteral("sent"));
    EXPECT_EQ(codeOf(TicketStatus::paid), QStringLiteral("paid"));
    // Codes are matched by exact case: "Sent" is not "sent".
    expectRefused<InvalidArgumentError>([] { fromCode<ItemStatus>(QStringLiteral("Sent")); },
                                        "Estado de ítem desconocido");
    expectRefused<InvalidArgumentError>([] { fromCode<TicketStatus>(QStringLiteral("closed")); },
                                        "Estado de ticket desconocido");
}

TEST(SelectedOptionTest, JsonKeepsKeyOrderAndReadsLeniently) {
    const SelectedOption option(QStringLiteral("m1"), QStringLiteral("Término"), QStringLiteral("o1"),
                                QStringLiteral("A punto"), Money(150));
    // Compares the serialised text, because comparing JSON objects might not reveal a change in
    // key order; the accented letter must also be written unescaped.
    EXPECT_EQ(
        dumpJson(option.toJson()),
        QStringLiteral(
            R"({"modifier_id":"m1","modifier_name":"Término","option_id":"o1","option_name":"A punto","extra_price_cents":150})"));
    EXPECT_EQ(SelectedOption::fromJson(option.toJson()), option);

    Json fractional = option.toJson();
    // A fractional amount is accepted and cut towards zero: 150.7 gives 150 cents, where rounding
    // would give 151.
    fractional["extra_price_cents"] = 150.7;
    EXPECT_EQ(SelectedOption::fromJson(fractional).extraPrice(), Money(150));
}

TEST(SelectedOptionTest, RefusesMissingOrNonTextNames) {
    Json missing = SelectedOption(QStringLiteral("m1"), QStringLiteral("M"), QStringLiteral("o1"),
                                  QStringLiteral("O"), Money(0))
                       .toJson();
    missing.erase("option_name");
    expectRefused<JsonTypeError>([&] { SelectedOption::fromJson(missing); },
                                 "Falta «option_name» en una opción elegida");
    // Puts option_name back so that the numeric modifier_id is the only defect; a value of the
    // wrong type is reported with the same message as a missing one.
    Json numeric = missing;
    numeric["option_name"] = "O";
    numeric["modifier_id"] = 7;
    expectRefused<JsonTypeError>([&] { SelectedOption::fromJson(numeric); },
                                 "Falta «modifier_id» en una opción elegida");
    numeric["modifier_id"] = "m1";
    numeric.erase("extra_price_cents");
    expectRefused<JsonTypeError>([&] { SelectedOption::fromJson(numeric); },
                                 "Falta «extra_price_cents» en una opción elegida");
    // An array has no keys at all, so the refusal names modifier_id and still arrives as
    // JsonTypeError.
    expectRefused<JsonTypeError>([] { SelectedOption::fromJson(Json::array()); },
                                 "Falta «modifier_id» en una opción elegida");
}

} // namespace
} // namespace tepali
