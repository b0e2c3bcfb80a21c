/*
 * Checks the payment sheet's draft as a plain value, with no sheet on screen: small builders make
 * a sheet, its lines, discounts and Yape alerts, and each test chains edits on a draft and reads
 * the figures that come out. Amounts are in céntimos, so 3900 is S/ 39.00. A freshly built draft
 * has no amount proposed yet, so the tests that read one first go through `resetEntry` or through
 * an edit that proposes it, such as a discount or a split. Most tests run a table of cases, with
 * the expected figures written beside the input. The drafts share no state, because an edit leaves
 * the draft it was called on as it was.
 */
#include "apps/tepali_pos/checkout/payment_draft.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Finds a built-in method by its code. A code that matches none throws, so a mistyped code ends
// the test instead of quietly running it on another method.
const PaymentMethod& draftMethod(const char* code) {
    for (const PaymentMethod& known : PaymentMethod::builtIn()) {
        if (known.code() == QLatin1String(code)) {
            return known;
        }
    }
    throw std::invalid_argument(code);
}

// The price is per unit, so a line is worth `unitCents` times `quantity`: 2000 with quantity 2
// counts as 4000 when a bill is split by lines. The product id is derived from the line id, "l1"
// giving "p-l1".
TicketItem draftLine(const char* id, qint64 unitCents, int quantity = 1,
                     ItemStatus status = ItemStatus::pending) {
    TicketItem::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.productId = QStringLiteral("p-") + fields.id;
    fields.name = fields.id;
    fields.unitPrice = Money(unitCents);
    fields.quantity = quantity;
    fields.status = status;
    return TicketItem(fields);
}

/// A ticket worth `total` over the five built-in methods, with nota de venta and boleta, printing
/// when asked.
CheckoutSheet draftSheet(Money total, QList<TicketItem> items = {}) {
    CheckoutSheet sheet;
    sheet.total = total;
    sheet.methods = PaymentMethod::builtIn();
    // Without items the ticket gets one pending line worth the whole total, so lines and total
    // agree. A caller that passes its own lines must make the unvoided ones add up to `total`
    // itself when it checks shares. An empty list cannot ask for a ticket without lines.
    sheet.items = items.isEmpty() ? QList<TicketItem>{draftLine("l1", total.cents())} : std::move(items);
    sheet.receiptPrintMode = ReceiptPrintMode::ask;
    sheet.documents = DocumentSettings(true, true, SaleDocumentKind::saleNote);
    return sheet;
}

// The id carries the percentage, so 10 gives "d-10", which lets a test recognise the discount
// again in the checkout result.
Discount draftPercentOff(qint64 percent) {
    return Discount(QStringLiteral("d-%1").arg(percent), QStringLiteral("Descuento"), DiscountKind::percent,
                    percent);
}

PosWorker draftAuthorizer() {
    return PosWorker(QStringLiteral("w-rosa"), QStringLiteral("Rosa"), QStringLiteral("Cajera"), {},
                     std::nullopt);
}

// The date is the same for every alert built here, so two of them differ just in id and amount.
PaymentAlert draftYape(const char* id, qint64 cents) {
    return PaymentAlert({.id = QString::fromLatin1(id),
                         .app = QStringLiteral("yape"),
                         .amount = Money(cents),
                         .date = QDateTime(QDate(2026, 12, 14), QTime(13, 0))});
}

/// Takes the proposed part with `typed` instead when given, as the sheet takes a part short of the rest.
PaymentDraft draftTakingPart(const PaymentDraft& draft, std::optional<Money> typed = std::nullopt) {
    // An empty `typed` means the proposed amount stays; it does not clear the field.
    const PaymentDraft entered = typed ? draft.withAmountTyped(typed) : draft;
    // `entry` may be called only when the draft has no problem, so that is checked first. It is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value; after a failure
    // the helper goes on.
    EXPECT_EQ(entered.entryProblem(), std::nullopt);
    return entered.takingEntry(entered.entry(), std::nullopt);
}

TEST(PaymentDraftTest, TheDiscountDecidesWhatIsDue) {
    const struct {
        const char* name;
        std::optional<Discount> discount;
        qint64 due;
        QString label;
    } cases[] = {
        {"no discount", std::nullopt, 10000, QStringLiteral("Cobrar S/ 100.00")},
        {"ten per cent", draftPercentOff(10), 9000, QStringLiteral("Cobrar S/ 90.00")},
        {"the whole bill", draftPercentOff(100), 0, QStringLiteral("Cerrar venta sin cobro")},
    };
    // The trace adds the row's name to a failure message, and the EXPECT checks let the remaining
    // rows run after one fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `withDiscount` also proposes the amount, even when given no discount, which is why no
        // `resetEntry` is needed here. The boleta is chosen in every row so that the fall back to
        // the note at zero due can be seen.
        const PaymentDraft draft = PaymentDraft(draftSheet(Money(10000)))
                                       .withDiscount(c.discount, draftAuthorizer())
                                       .withKind(SaleDocumentKind::boleta);
        // The discount is what separates the total from the due: 10000 less 9000 leaves 1000 for
        // ten per cent.
        EXPECT_EQ(draft.discountAmount(), Money(10000 - c.due));
        EXPECT_EQ(draft.due(), Money(c.due));
        EXPECT_EQ(draft.remaining(), Money(c.due));
        EXPECT_EQ(draft.chargeLabel(), c.label);
        EXPECT_EQ(draft.amount(), c.due == 0 ? std::nullopt : std::optional<Money>(Money(c.due)))
            << "the whole due is proposed, nothing when nothing is due";
        // The proposed payment is the whole rest and no second method was asked for, so there is
        // no amount to show.
        EXPECT_EQ(draft.showsAmount(), false);
        EXPECT_EQ(draft.document(), c.due == 0 ? SaleDocumentKind::saleNote : SaleDocumentKind::boleta)
            << "nothing due closes with the note";
    }
}

TEST(PaymentDraftTest, EqualPartsPutTheExtraCentimoFirstAndTheRestLast) {
    const struct {
        const char* name;
        qint64 total;
        int parts;
        // Replaces the first proposal alone; the later parts are taken as proposed.
        std::optional<Money> firstTyped;
        // The expected proposal before each part is taken. Its length is also the expected number
        // of parts once the count has been held between 2 and 20. 10000 over three is 3333 with 1
        // left over, which goes to the first part: 3334, 3333, 3333. If 5000 is paid first, the
        // second part is still 3333 and the last takes the 1667 that remain. If 9000 is paid
        // first, only 1000 is left for the second and 0 for the third.
        QList<qint64> proposed;
    } cases[] = {
        {"as proposed", 10000, 3, std::nullopt, {3334, 3333, 3333}},
        {"first part edited", 10000, 3, Money(5000), {3334, 3333, 1667}},
        {"a part above the rest is cut to it", 10000, 3, Money(9000), {3334, 1000, 0}},
        {"two céntimos over four parts", 1002, 4, std::nullopt, {251, 251, 250, 250}},
        {"fewer than two parts are two", 1001, 1, std::nullopt, {501, 500}},
        {"more than twenty parts are twenty", 2000, 25, std::nullopt, QList<qint64>(20, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentDraft draft =
            PaymentDraft(draftSheet(Money(c.total))).withSplit(BillSplit::equal).withParts(c.parts);
        EXPECT_EQ(draft.parts(), c.proposed.size());
        for (qsizetype k = 0; k < c.proposed.size(); ++k) {
            EXPECT_EQ(draft.partAmount(), Money(c.proposed[k])) << "part " << k + 1;
            // After 9000 and 1000 nothing remains of 10000, so the third part is checked to be 0
            // and the loop stops: a zero amount could not be taken as a payment.
            if (draft.remaining() == Money::zero) {
                break;
            }
            draft = draftTakingPart(draft, k == 0 ? c.firstTyped : std::nullopt);
        }
        EXPECT_EQ(draft.paid(), Money(c.total)) << "the parts add up to the total";
    }
}

TEST(PaymentDraftTest, PayingByLinesSharesTheDiscountedAmount) {
    // The two pending lines add up to the total, 6000 plus twice 2000. The voided 9900 lies
    // outside it and must not weigh in the shares.
    const QList<TicketItem> items{draftLine("l1", 6000), draftLine("l2", 2000, 2),
                                  draftLine("l3", 9900, 1, ItemStatus::voided)};
    const PaymentDraft split = PaymentDraft(draftSheet(Money(10000), items))
                                   .withDiscount(draftPercentOff(10), draftAuthorizer())
                                   .withSplit(BillSplit::byItems);
    EXPECT_EQ(split.splittable().size(), 2) << "a voided line is not offered";
    EXPECT_EQ(split.partAmount(), Money::zero);
    EXPECT_EQ(split.amount(), std::nullopt) << "no line ticked, nothing proposed";
    // With no line ticked the message asks for products, not for an amount, although the amount is
    // missing too.
    EXPECT_EQ(split.entryProblem(), QStringLiteral("Elige los productos de esta parte"));

    const struct {
        const char* name;
        QStringList ticked;
        // A line pays in proportion to its price before the discount. Of the 9000 due, the first
        // line owes 9000 × 6000 / 10000 = 5400 and the second 9000 × 4000 / 10000 = 3600.
        qint64 part;
    } cases[] = {
        {"one line pays its share of the due", {"l1"}, 5400},
        {"every line pays the whole rest", {"l1", "l2"}, 9000},
        {"the other line pays its share", {"l2"}, 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentDraft draft = split;
        for (const QString& id : c.ticked) {
            draft = draft.withLineTicked(id, true);
        }
        EXPECT_EQ(draft.partAmount(), Money(c.part));
        EXPECT_EQ(draft.amount(), Money(c.part));
    }
    EXPECT_EQ(split.withLineTicked(QStringLiteral("l1"), true)
                  .withLineTicked(QStringLiteral("l1"), false)
                  .chosenLines(),
              QSet<QString>{});

    // Taking the entry moves the ticked lines into the taken payment, which empties the ticks and
    // removes those lines from the unpaid ones.
    const PaymentDraft first = draftTakingPart(split.withLineTicked(QStringLiteral("l1"), true));
    // An ASSERT, because the next check calls `first`, which needs a list that is not empty.
    ASSERT_EQ(first.unpaidLines().size(), 1);
    EXPECT_EQ(first.unpaidLines().first().id(), QStringLiteral("l2")) << "a paid line is no longer offered";
    EXPECT_TRUE(first.chosenLines().isEmpty());
    const PaymentDraft last = first.withLineTicked(QStringLiteral("l2"), true);
    EXPECT_EQ(last.partAmount(), Money(3600)) << "the last lines pay what remains";
    // The closing payment is not taken into the draft first: it is appended to a copy of the
    // payments already taken, and `result` receives the complete list. The discount and its
    // authorizer must have survived the split, the ticks and the taken payment.
    const CheckoutResult result = last.result(last.payments() << last.entry());
    EXPECT_EQ(result.discount->id(), QStringLiteral("d-10"));
    EXPECT_EQ(result.discountAuthorizedBy->name(), QStringLiteral("Rosa"));
}

// The bill is 3900 throughout. An amount below it can be added and leaves the sale open, hence
// "Agregar"; the full amount, or one that is missing, zero or too high, keeps the "Cobrar" label
// with the whole due. Change is given only for an entry that can be taken: 5000 received for 2000
// gives 3000, but 5000 received for a refused amount of 5000 gives 0.
TEST(PaymentDraftTest, OnlyCashGivesChangeAndTheEntryIsCheckedBeforeItIsTaken) {
    const struct {
        const char* method;
        std::optional<Money> amount;
        std::optional<Money> received;
        std::optional<QString> problem;
        qint64 change;
        QString label;
    } cases[] = {
        {"efectivo", Money(2000), Money(5000), std::nullopt, 3000, "Agregar S/ 20.00 y seguir"},
        {"efectivo", Money(3900), Money(5000), std::nullopt, 1100, "Cobrar S/ 39.00"},
        {"efectivo", Money(0), std::nullopt, "Escribe el monto a pagar", 0, "Cobrar S/ 39.00"},
        {"efectivo", std::nullopt, Money(5000), "Escribe el monto a pagar", 0, "Cobrar S/ 39.00"},
        {"efectivo", Money(5000), Money(5000), "El monto supera lo que falta cobrar (S/ 39.00)", 0,
         "Cobrar S/ 39.00"},
        {"efectivo", Money(2000), Money(1000), "El importe recibido es menor que el monto", 0,
         "Agregar S/ 20.00 y seguir"},
        {"efectivo", Money(2000), std::nullopt, "Escribe el importe recibido", 0,
         "Agregar S/ 20.00 y seguir"},
        {"tarjeta", Money(2000), Money(5000), std::nullopt, 0, "Agregar S/ 20.00 y seguir"},
        {"yape", Money(3900), std::nullopt, std::nullopt, 0, "Cobrar S/ 39.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.amount ? c.amount->format().toStdString() : "none"));
        // The received cash is written last, so it replaces the copy that typing the amount put
        // there. An empty value here stands for a field the cashier has cleared, not for one left
        // alone.
        const PaymentDraft draft = PaymentDraft(draftSheet(Money(3900)))
                                       .withMethod(draftMethod(c.method))
                                       .withAmountTyped(c.amount)
                                       .withReceivedTyped(c.received);
        EXPECT_EQ(draft.entryProblem(), c.problem);
        EXPECT_EQ(draft.change(), Money(c.change));
        EXPECT_EQ(draft.chargeLabel(), c.label);
        if (!c.problem) {
            const Payment entry = draft.entry();
            EXPECT_EQ(entry.amount(), *c.amount);
            // The draft still holds the 5000 typed in the card row, but the payment made from it
            // must not carry them.
            EXPECT_EQ(entry.received(), draftMethod(c.method).isCash() ? c.received : std::nullopt)
                << "only cash keeps what was received";
        }
    }
}

TEST(PaymentDraftTest, TheReceivedCashFollowsTheAmountUntilWrittenApart) {
    // `resetEntry` proposes the 3900 and sets the received cash to the same.
    const PaymentDraft start = PaymentDraft(draftSheet(Money(3900))).resetEntry();
    EXPECT_EQ(start.received(), Money(3900));
    EXPECT_EQ(start.withAmountTyped(Money(2000)).received(), Money(2000)) << "follows the amount";
    const PaymentDraft apart = start.withReceivedTyped(Money(5000));
    EXPECT_FALSE(apart.receivedFollowsAmount());
    EXPECT_EQ(apart.withAmountTyped(Money(2000)).received(), Money(5000)) << "written apart, it stays";
    // A quick amount equal to the amount being paid ties the two together again; 10000 against
    // 3900 keeps them apart.
    EXPECT_TRUE(apart.withReceived(Money(3900)).receivedFollowsAmount()) << "the exact quick amount";
    EXPECT_FALSE(apart.withReceived(Money(10000)).receivedFollowsAmount());
    // Clearing the amount leaves cash that was written apart untouched.
    EXPECT_EQ(apart.withAmountTyped(std::nullopt).received(), Money(5000));
}

TEST(PaymentDraftTest, PaymentsTakenShortOfTheRestLeaveTheRestToPay) {
    const PaymentDraft start = PaymentDraft(draftSheet(Money(3900))).resetEntry().withTwoMethods();
    EXPECT_TRUE(start.showsAmount()) << "two methods show the amount";
    const PaymentDraft card = start.withMethod(draftMethod("tarjeta"))
                                  .withAmountTyped(Money(2000))
                                  .takingEntry(Payment(draftMethod("tarjeta"), Money(2000)), std::nullopt);
    EXPECT_EQ(card.paid(), Money(2000));
    EXPECT_EQ(card.remaining(), Money(1900));
    EXPECT_EQ(card.amount(), Money(1900)) << "the rest is proposed next";
    EXPECT_EQ(card.received(), Money(1900));
    // The entry is now 1900, but since it closes the sale the label gives the whole due, including
    // the 2000 already taken.
    EXPECT_EQ(card.chargeLabel(), QStringLiteral("Cobrar S/ 39.00"));
    // Removing a payment proposes the entry again from the new rest, back to 3900.
    const PaymentDraft removed = card.withoutPayment(0);
    EXPECT_TRUE(removed.taken().isEmpty());
    EXPECT_EQ(removed.amount(), Money(3900));
    EXPECT_FALSE(PaymentDraft(draftSheet(Money(3900))).resetEntry().showsAmount())
        << "the whole due in one payment hides the amount";
    // An amount short of the rest is enough to show the field, even without asking for two
    // methods.
    EXPECT_TRUE(PaymentDraft(draftSheet(Money(3900))).resetEntry().withAmountTyped(Money(100)).showsAmount());
}

// The draft holds two taken payments with alerts a1 and a2 and an entry using a3, 1300 each, which
// together make the 3900 due.
TEST(PaymentDraftTest, ARefusedClaimTakesAwayOnlyWhatItMust) {
    PaymentDraft draft = PaymentDraft(draftSheet(Money(3900))).resetEntry().withMethod(draftMethod("yape"));
    for (const char* id : {"a1", "a2"}) {
        // Using an alert sets the entry's amount to the alert's 1300, so the payment taken next
        // matches it.
        draft = draft.usingAlert(draftYape(id, 1300));
        draft = draft.takingEntry(draft.entry(), draft.chosenAlert());
    }
    draft = draft.usingAlert(draftYape("a3", 1300));
    const struct {
        const char* name;
        // Counts the taken payments first, from 0, and then the entry: 0 is a1, 1 is a2 and 2 is
        // a3.
        qsizetype index;
        bool taken;
        // One item per payment still taken, with an empty string for a payment that stays but has
        // lost its alert.
        QStringList alertsLeft;
        bool chosenKept;
        // Losing the a2 payment leaves 3900 − 1300 = 2600 to pay, so the entry is proposed afresh
        // and a3 is dropped. If a2 merely failed, its payment still counts and a3 stays with its
        // 1300.
        qint64 amount;
    } cases[] = {
        {"taken by another sale", 1, true, {"a1"}, false, 2600},
        {"failed otherwise", 1, false, {"a1", ""}, true, 1300},
        {"the entry's own, taken", 2, true, {"a1", "a2"}, false, 1300},
        {"the entry's own, failed", 2, false, {"a1", "a2"}, false, 1300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaymentDraft after = draft.afterRefusedClaim(c.index, c.taken);
        QStringList alerts;
        for (const TakenPayment& taken : after.taken()) {
            alerts.append(taken.alert ? taken.alert->id() : QString());
        }
        EXPECT_EQ(alerts, c.alertsLeft);
        EXPECT_EQ(after.chosenAlert().has_value(), c.chosenKept);
        EXPECT_EQ(after.amount(), Money(c.amount));
    }
    EXPECT_EQ(draft.withAmountTyped(Money(1200)).chosenAlert(), std::nullopt)
        << "another amount drops the chosen Yape";
    EXPECT_EQ(draft.withMethod(draftMethod("plin")).chosenAlert(), std::nullopt);
}

TEST(PaymentDraftTest, TheSheetOffersWhatTheDraftStillAllows) {
    const PaymentDraft start = PaymentDraft(draftSheet(Money(3900))).resetEntry();
    const PaymentDraft free =
        PaymentDraft(draftSheet(Money(3900))).withDiscount(draftPercentOff(100), draftAuthorizer());
    const PaymentDraft equal = start.withSplit(BillSplit::equal);
    // The one method is a card, so the draft opens on it for want of cash, and there is no second
    // method to offer.
    CheckoutSheet oneMethod = draftSheet(Money(3900));
    oneMethod.methods = {draftMethod("tarjeta")};
    const struct {
        const char* name;
        PaymentDraft draft;
        // The part buttons depend on the count and on nothing having been taken, not on a split
        // being chosen: an unsplit draft starts at 2 parts and may have more. Once a part is taken
        // both are off, even at 3 parts, because the count can no longer change.
        bool takesCash, canSplit, fewerParts, moreParts, twoMethods;
        qsizetype part;
    } cases[] = {
        {"opened on cash", start, true, true, false, true, true, 1},
        {"on a card", start.withMethod(draftMethod("tarjeta")), false, true, false, true, true, 1},
        {"nothing due", free, false, false, false, true, false, 1},
        {"split in two", equal, true, false, false, true, false, 1},
        {"split in twenty", equal.withParts(20), true, false, true, false, false, 1},
        {"a part taken", draftTakingPart(equal.withParts(3)), true, false, false, false, false, 2},
        {"a payment taken without a split", draftTakingPart(start.withTwoMethods(), Money(2000)), true, false,
         false, false, false, 2},
        {"a single method", PaymentDraft(oneMethod).resetEntry(), false, true, false, true, false, 1},
        {"the amount already shown", start.withTwoMethods(), true, true, false, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.draft.takesCash(), c.takesCash);
        EXPECT_EQ(c.draft.canSplit(), c.canSplit);
        EXPECT_EQ(c.draft.canHaveFewerParts(), c.fewerParts);
        EXPECT_EQ(c.draft.canHaveMoreParts(), c.moreParts);
        EXPECT_EQ(c.draft.offersTwoMethods(), c.twoMethods);
        // The part number is the count of payments taken plus one, with or without a split.
        EXPECT_EQ(c.draft.partNumber(), c.part);
    }
    CheckoutSheet voidedOnly = draftSheet(Money(3900), {draftLine("l1", 3900, 1, ItemStatus::voided)});
    EXPECT_FALSE(PaymentDraft(voidedOnly).canSplit()) << "no line to split";
    // The boleta's limit is exclusive: at exactly 70000 the customer is optional, and one céntimo
    // more makes it obligatory. A factura needs one even at 100.
    const struct {
        qint64 due;
        SaleDocumentKind kind;
        QString requirement;
    } requirements[] = {
        {70000, SaleDocumentKind::boleta, QStringLiteral("Opcional")},
        {70001, SaleDocumentKind::boleta, QStringLiteral("Obligatorio en boletas de más de S/ 700")},
        {100, SaleDocumentKind::factura, QStringLiteral("Obligatorio en la factura")},
    };
    for (const auto& r : requirements) {
        EXPECT_EQ(PaymentDraft(draftSheet(Money(r.due))).withKind(r.kind).customerRequirement(),
                  r.requirement)
            << r.due;
    }
}

TEST(PaymentDraftTest, TheSheetShowsWhatTheMethodAndTheAmountsCallFor) {
    const PaymentDraft start = PaymentDraft(draftSheet(Money(3900))).resetEntry();
    const PaymentDraft free =
        PaymentDraft(draftSheet(Money(3900))).withDiscount(draftPercentOff(100), draftAuthorizer());
    using Quick = QList<QuickCash>;
    const struct {
        const char* name;
        PaymentDraft draft;
        bool nothingDue, otherMethod, receivedLine;
        // In each item the first flag marks the exact amount and the second the one received. For
        // 3900 the offers after the exact one are 4000, 5000 and 10000. Cash that equals none of
        // them, such as 1000, marks none. The list depends on the amount and not on the method, so
        // it is filled on a card too.
        Quick quick;
    } cases[] = {
        {"opened on cash, received as much", start, false, false, false,
         Quick{{Money(3900), true, true},
               {Money(4000), false, false},
               {Money(5000), false, false},
               {Money(10000), false, false}}},
        {"cash leaving change", start.withReceived(Money(5000)), false, false, true,
         Quick{{Money(3900), true, false},
               {Money(4000), false, false},
               {Money(5000), false, true},
               {Money(10000), false, false}}},
        {"cash received short", start.withReceivedTyped(Money(1000)), false, false, false,
         Quick{{Money(3900), true, false},
               {Money(4000), false, false},
               {Money(5000), false, false},
               {Money(10000), false, false}}},
        {"no cash received", start.withReceivedTyped(std::nullopt), false, false, false,
         Quick{{Money(3900), true, false},
               {Money(4000), false, false},
               {Money(5000), false, false},
               {Money(10000), false, false}}},
        {"no amount", start.withAmountTyped(std::nullopt), false, false, false, Quick{}},
        {"a zero amount", start.withAmountTyped(Money::zero), false, false, false, Quick{}},
        {"on a card, received kept", start.withReceived(Money(5000)).withMethod(draftMethod("tarjeta")),
         false, true, false,
         Quick{{Money(3900), true, false},
               {Money(4000), false, false},
               {Money(5000), false, true},
               {Money(10000), false, false}}},
        {"nothing due", free, true, false, false, Quick{}},
        {"nothing due on a card", free.withMethod(draftMethod("tarjeta")), true, false, false, Quick{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.draft.nothingDue(), c.nothingDue);
        EXPECT_EQ(c.draft.takesOtherMethod(), c.otherMethod);
        // The line needs cash and a surplus: 5000 for 3900 shows it, while 3900, 1000 or a card
        // does not.
        EXPECT_EQ(c.draft.showsReceivedLine(), c.receivedLine);
        // Lists compare item by item, so the order of the offers counts as well as their flags.
        EXPECT_EQ(c.draft.quickCash(), c.quick);
    }
}

TEST(PaymentDraftTest, TheResultCarriesTheDocumentAndTheNameAsChosen) {
    const CustomerSnapshot dni(CustomerDocType::dni, QStringLiteral("45678912"), QStringLiteral("Ana Rosa"));
    const CustomerSnapshot ruc(CustomerDocType::ruc, QStringLiteral("20607531189"),
                               QStringLiteral("Pollería SAC"), QStringLiteral("Av. Lima 123"));
    CheckoutSheet asking = draftSheet(Money(3900));
    asking.asksTakeAwayName = true;
    asking.takeAwayName = QStringLiteral("Luis");
    CheckoutSheet given = asking;
    // Same ticket name as `asking`, but the sheet does not ask for one, so a name set on the draft
    // must not replace it in the result.
    given.asksTakeAwayName = false;
    CheckoutSheet noPrinter = draftSheet(Money(3900));
    // No print mode stands for no receipt printer, and then not even a boleta prints.
    noPrinter.receiptPrintMode = std::nullopt;
    const struct {
        const char* name;
        PaymentDraft draft;
        SaleDocumentKind kind;
        std::optional<CustomerSnapshot> customer;
        // Choosing a kind sets printing to that kind's default: on for a boleta or factura, off
        // for the note while the mode is to ask. That is why the row that switches printing off
        // does so after choosing the boleta; the other way round the choice would be lost.
        bool print;
        std::optional<QString> takeAwayName;
    } cases[] = {
        {"the note, asked not to print", PaymentDraft(draftSheet(Money(3900))), SaleDocumentKind::saleNote,
         std::nullopt, false, std::nullopt},
        {"a boleta prints and names its customer",
         PaymentDraft(draftSheet(Money(3900))).withCustomer(dni).withKind(SaleDocumentKind::boleta),
         SaleDocumentKind::boleta, dni, true, std::nullopt},
        {"a factura drops a DNI",
         PaymentDraft(draftSheet(Money(3900))).withCustomer(dni).withKind(SaleDocumentKind::factura),
         SaleDocumentKind::factura, std::nullopt, true, std::nullopt},
        {"a factura keeps a RUC",
         PaymentDraft(draftSheet(Money(3900))).withCustomer(ruc).withKind(SaleDocumentKind::factura),
         SaleDocumentKind::factura, ruc, true, std::nullopt},
        {"back to the note, no customer",
         PaymentDraft(draftSheet(Money(3900)))
             .withCustomer(ruc)
             .withKind(SaleDocumentKind::factura)
             .withKind(SaleDocumentKind::saleNote),
         SaleDocumentKind::saleNote, std::nullopt, false, std::nullopt},
        {"printing switched off",
         PaymentDraft(draftSheet(Money(3900))).withKind(SaleDocumentKind::boleta).withPrintReceipt(false),
         SaleDocumentKind::boleta, std::nullopt, false, std::nullopt},
        {"no receipt printer", PaymentDraft(noPrinter).withKind(SaleDocumentKind::boleta),
         SaleDocumentKind::boleta, std::nullopt, false, std::nullopt},
        {"a name edited in the sheet", PaymentDraft(asking).withTakeAwayName(QStringLiteral("Ana")),
         SaleDocumentKind::saleNote, std::nullopt, false, QStringLiteral("Ana")},
        {"a name the sheet does not ask keeps the ticket's",
         PaymentDraft(given).withTakeAwayName(QStringLiteral("Ana")), SaleDocumentKind::saleNote,
         std::nullopt, false, QStringLiteral("Luis")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Payment> payments{Payment(draftMethod("efectivo"), Money(3900), Money(5000))};
        const CheckoutResult result = c.draft.result(payments);
        // `result` hands back the payments it was given, with the received cash intact, and not
        // the draft's own taken ones, which are empty here.
        EXPECT_EQ(result.payments, payments);
        EXPECT_EQ(result.documentKind, c.kind);
        EXPECT_EQ(result.customer, c.customer);
        EXPECT_EQ(result.printReceipt, c.print);
        EXPECT_EQ(result.takeAwayName, c.takeAwayName);
        EXPECT_EQ(result.discount, std::nullopt);
    }
    // Neither draft has a customer, so the amount alone decides: 80000 is above the limit, while
    // 70000 is exactly on it and passes.
    EXPECT_EQ(PaymentDraft(draftSheet(Money(80000))).withKind(SaleDocumentKind::boleta).documentProblem(),
              QStringLiteral("Una boleta de más de S/ 700 necesita el documento del cliente"));
    EXPECT_EQ(PaymentDraft(draftSheet(Money(70000))).withKind(SaleDocumentKind::boleta).documentProblem(),
              std::nullopt);
}

} // namespace
} // namespace tepali
