/*
 * Exercises the rules by which copies of one kitchen order are compared and joined, so that
 * devices holding different versions can reach the same state. Fixed cases pin what covers()
 * demands and which side mergedWith() takes each value from; a randomized test then merges many
 * copies in varying sequence and direction and compares the results with expectations computed
 * independently. The last tests cover narrowing an order to a screen or to chosen lines, voiding
 * lines, and summing up several orders in one status.
 */
#include "tepali_core/kitchen/kitchen.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

const QDateTime t0(QDate(2026, 12, 14), QTime(20, 0), Qt::UTC);

// The name is derived from the id, so two lines with the same id can differ only in their voided
// mark and category.
KitchenItem item(const char* id, bool voided = false, std::optional<QString> category = std::nullopt) {
    return KitchenItem({.id = QString::fromUtf8(id),
                        .name = QStringLiteral("Plato ") + QString::fromUtf8(id),
                        .voided = voided,
                        .categoryId = std::move(category)});
}

// The id is fixed, so orders built from these fields count as copies of the same order unless a
// test changes it. The label and the sending share the time t0, which makes labels tie by default.
KitchenOrder::Fields orderFields(QList<KitchenItem> items, KitchenStatus status = KitchenStatus::pending) {
    return {.id = QStringLiteral("k1"),
            .ticketId = QStringLiteral("t1"),
            .label = QStringLiteral("Mesa 1"),
            .labelAt = t0,
            .status = status,
            .items = std::move(items),
            .sentBy = QStringLiteral("w1"),
            .sentAt = t0};
}

// Returns a set because merging in the other direction may arrange the lines differently; the
// randomized test compares which lines exist, not their sequence.
QSet<QString> idsOf(const KitchenOrder& order, bool onlyVoided = false) {
    QSet<QString> ids;
    for (const KitchenItem& it : order.items()) {
        if (!onlyVoided || it.voided()) {
            ids.insert(it.id());
        }
    }
    return ids;
}

// Keeps the sequence, for the tests where the position of a line is part of the rule.
QStringList orderedIds(const KitchenOrder& order) {
    QStringList ids;
    for (const KitchenItem& it : order.items()) {
        ids.append(it.id());
    }
    return ids;
}

// Covering means that the other copy has nothing new to add. It fails for another id, for a status
// further on, for a line this copy lacks and for a void it has not seen. It is one-sided: a copy
// with x voided covers the one where x is active, but not the reverse.
TEST(KitchenOrderTest, CoverageNeedsTheSameOrderAndAtLeastItsProgress) {
    const KitchenOrder pending(orderFields({item("x")}));
    KitchenOrder::Fields other = orderFields({item("x")});
    other.id = QStringLiteral("k2");
    EXPECT_FALSE(pending.covers(KitchenOrder(other)));
    const KitchenOrder preparing(orderFields({item("x")}, KitchenStatus::preparing));
    EXPECT_FALSE(pending.covers(preparing));
    EXPECT_TRUE(preparing.covers(pending));
    EXPECT_FALSE(pending.covers(KitchenOrder(orderFields({item("x"), item("y")}))));
    EXPECT_FALSE(pending.covers(KitchenOrder(orderFields({item("x", true)}))));
    EXPECT_TRUE(KitchenOrder(orderFields({item("x", true)})).covers(pending));
}

TEST(KitchenOrderTest, CoverageNeedsTheSameOrANewerLabel) {
    const KitchenOrder current(orderFields({item("x")}));
    // _copy() changes only the fields it is given, as the checks on status and items below
    // confirm.
    const KitchenOrder moved = current._copy({.label = QStringLiteral("Mesa 2"), .labelAt = t0.addSecs(5)});
    EXPECT_TRUE(moved.covers(current));
    EXPECT_FALSE(current.covers(moved));
    // Passing an empty optional clears the date, whereas leaving labelAt out would keep t0. A
    // label without a date counts as older than a dated one, so the dated copy covers it even
    // though the texts differ.
    const KitchenOrder undated =
        current._copy({.label = QStringLiteral("Mesa 3"), .labelAt = std::optional<QDateTime>()});
    EXPECT_TRUE(current.covers(undated));
    EXPECT_FALSE(undated.covers(current));
    EXPECT_EQ(moved.status(), current.status());
    EXPECT_EQ(moved.items(), current.items());
}

// Each copy is ahead in something: the stored one has the void of x and the line y, the other has
// the ready status and its times. The merge must keep all of it, so an active x in the copy
// further on does not undo the void.
TEST(KitchenOrderTest, MergeTakesProgressAndVoidsFromTheFurtherCopy) {
    const KitchenOrder stored(orderFields({item("x", true), item("y")}));
    KitchenOrder::Fields readyFields = orderFields({item("x")}, KitchenStatus::ready);
    readyFields.preparingAt = t0.addSecs(60);
    readyFields.readyAt = t0.addSecs(600);
    const KitchenOrder merged = stored.mergedWith(KitchenOrder(readyFields));
    EXPECT_EQ(merged.status(), KitchenStatus::ready);
    EXPECT_EQ(orderedIds(merged), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(merged.items()[0].voided());
    EXPECT_FALSE(merged.items()[1].voided());
    EXPECT_EQ(merged.preparingAt(), t0.addSecs(60));
    EXPECT_EQ(merged.readyAt(), t0.addSecs(600));
}

// This copy's lines come first in their own sequence, and then those only the other copy has: a,
// b, c. A category is taken over only where this copy has none, so a gets "c3" while b keeps "c1".
// The void of b is taken over in any case.
TEST(KitchenOrderTest, MergeFillsCategoriesAndAppendsTheOtherCopysLines) {
    const KitchenOrder mine(orderFields({item("a"), item("b", false, QStringLiteral("c1"))}));
    const KitchenOrder theirs(orderFields(
        {item("c"), item("b", true, QStringLiteral("c2")), item("a", false, QStringLiteral("c3"))}));
    const KitchenOrder merged = mine.mergedWith(theirs);
    EXPECT_EQ(orderedIds(merged),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(merged.items()[0].categoryId(), QStringLiteral("c3"));
    EXPECT_EQ(merged.items()[1].categoryId(), QStringLiteral("c1"));
    EXPECT_TRUE(merged.items()[1].voided());
}

// The name follows the status that wins. With equal statuses this copy's name stays, and the
// other's fills it in only if it is empty. A ready order without a name does not borrow "cocinero"
// from a copy that is merely preparing, since that name belongs to an earlier step.
TEST(KitchenOrderTest, MergeChoosesWhoSetTheStatus) {
    const auto withStatus = [](KitchenStatus status, std::optional<QString> by) {
        KitchenOrder::Fields fields = orderFields({item("x")}, status);
        fields.statusBy = std::move(by);
        return KitchenOrder(fields);
    };
    const QString cook = QStringLiteral("cocinero");
    const QString chef = QStringLiteral("chef");
    const struct {
        KitchenOrder mine;
        KitchenOrder theirs;
        std::optional<QString> statusBy;
    } cases[] = {
        {withStatus(KitchenStatus::preparing, std::nullopt), withStatus(KitchenStatus::preparing, cook),
         cook},
        {withStatus(KitchenStatus::ready, std::nullopt), withStatus(KitchenStatus::preparing, cook),
         std::nullopt},
        {withStatus(KitchenStatus::pending, chef), withStatus(KitchenStatus::ready, cook), cook},
        {withStatus(KitchenStatus::preparing, chef), withStatus(KitchenStatus::preparing, cook), chef},
        {withStatus(KitchenStatus::ready, chef), withStatus(KitchenStatus::pending, cook), chef},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mine.mergedWith(c.theirs).statusBy(), c.statusBy)
            << codeOf(c.mine.status()).toStdString() << " + " << codeOf(c.theirs.status()).toStdString();
    }
}

TEST(KitchenOrderTest, MergeKeepsTheNewestLabelAndThisOnesOnATie) {
    const KitchenOrder mine(orderFields({item("x")}));
    // Leaves labelAt at t0, so the two labels tie. Each direction then keeps the label of the copy
    // it is called on, which means the merged label can depend on the direction.
    const KitchenOrder sameTime = mine._copy({.label = QStringLiteral("Mesa 9")});
    EXPECT_EQ(mine.mergedWith(sameTime).label(), QStringLiteral("Mesa 1"));
    EXPECT_EQ(sameTime.mergedWith(mine).label(), QStringLiteral("Mesa 9"));
    const KitchenOrder later = mine._copy({.label = QStringLiteral("Mesa 2"), .labelAt = t0.addSecs(1)});
    EXPECT_EQ(mine.mergedWith(later).label(), QStringLiteral("Mesa 2"));
    EXPECT_EQ(mine.mergedWith(later).labelAt(), t0.addSecs(1));
    // An undated label loses to a dated one even when it belongs to the copy the merge is called
    // on.
    const KitchenOrder undated =
        mine._copy({.label = QStringLiteral("Mesa 3"), .labelAt = std::optional<QDateTime>()});
    EXPECT_EQ(undated.mergedWith(mine).label(), QStringLiteral("Mesa 1"));
}

TEST(KitchenOrderTest, MergeFillsMissingValuesAndKeepsThisOnesIdentity) {
    KitchenOrder::Fields mineFields = orderFields({item("x")});
    // An empty order number counts as missing, so the other copy's "A-3" replaces it.
    mineFields.orderNumber = QString();
    KitchenOrder::Fields theirFields = orderFields({item("x")}, KitchenStatus::preparing);
    theirFields.orderNumber = QStringLiteral("A-3");
    theirFields.deviceId = QStringLiteral("d2");
    theirFields.sentByName = QStringLiteral("Luis");
    theirFields.preparingAt = t0.addSecs(30);
    // A ready time on a copy that is only preparing. The merged order is preparing too, so this
    // time must not get through, while the preparing time does.
    theirFields.readyAt = t0.addSecs(90);
    theirFields.sentBy = QStringLiteral("w2");
    theirFields.isAddition = true;
    const KitchenOrder merged = KitchenOrder(mineFields).mergedWith(KitchenOrder(theirFields));
    EXPECT_EQ(merged.orderNumber(), QStringLiteral("A-3"));
    EXPECT_EQ(merged.deviceId(), QStringLiteral("d2"));
    EXPECT_EQ(merged.sentByName(), QStringLiteral("Luis"));
    EXPECT_EQ(merged.preparingAt(), t0.addSecs(30));
    EXPECT_FALSE(merged.readyAt()) << "a ready time only belongs to a ready order";
    // Who sent the order and whether it is an addition are not merged: this copy's values stay
    // although the other copy has different ones.
    EXPECT_EQ(merged.sentBy(), QStringLiteral("w1"));
    EXPECT_FALSE(merged.isAddition());
}

// Different ids are refused with an error even when both orders are empty, so lines of one order
// cannot end up in another.
TEST(KitchenOrderTest, MergeRefusesCopiesOfDifferentOrders) {
    KitchenOrder::Fields other = orderFields({});
    other.id = QStringLiteral("k2");
    try {
        KitchenOrder(orderFields({})).mergedWith(KitchenOrder(other));
        FAIL() << "merged two orders";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Solo se unen versiones de la misma comanda"));
    }
}

// Random copies of one order: lines from a common pool, any progress, any labels. Every way of
// merging them must agree on the progress and on which lines exist and are voided, never lose
// progress or a void, and a copy that already covers another must not change by merging it.
TEST(KitchenOrderTest, MergesConvergeWhateverTheOrder) {
    // The fixed seed repeats the same rounds on each run. The standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may produce different rounds.
    std::mt19937 random(20261214);
    const auto pick = [&random](int bound) {
        // Both ends of the distribution are included, hence the minus one: pick(3) gives 0, 1 or
        // 2.
        return std::uniform_int_distribution<int>(0, bound - 1)(random);
    };
    const QStringList labels{QStringLiteral("Mesa 1"), QStringLiteral("Mesa 2"),
                             QStringLiteral("Mesa 1 + 2")};
    const auto version = [&] {
        QList<KitchenItem> items;
        for (int i = 0; i < 6; ++i) {
            // Each of the six lines is present about two times in three, so copies overlap without
            // being equal, and one may even have no lines.
            if (pick(3) > 0) {
                const auto category =
                    pick(3) == 0 ? std::optional<QString>() : QStringLiteral("c%1").arg(pick(2));
                items.append(item(QStringLiteral("i%1").arg(i).toUtf8().constData(), pick(4) == 0, category));
            }
        }
        std::shuffle(items.begin(), items.end(), random);
        // The cast relies on the three statuses having the values 0 to 2.
        KitchenOrder::Fields fields = orderFields(items, KitchenStatus(pick(3)));
        fields.label = labels[pick(3)];
        // Dates fall on one of three seconds or are absent, so ties and undated labels come up
        // often.
        fields.labelAt = pick(4) == 0 ? std::optional<QDateTime>() : t0.addSecs(pick(3));
        fields.statusBy = pick(2) == 0 ? std::optional<QString>() : QStringLiteral("cocinero%1").arg(pick(2));
        // The times match the status: a preparing time from preparing onwards, a ready time only
        // when ready. The checks on the merged times at the end of each round depend on this.
        fields.preparingAt =
            fields.status == KitchenStatus::pending ? std::optional<QDateTime>() : t0.addSecs(10 + pick(5));
        fields.readyAt = fields.status == KitchenStatus::ready
                             ? std::optional<QDateTime>(t0.addSecs(100 + pick(5)))
                             : std::nullopt;
        return KitchenOrder(fields);
    };

    for (int round = 0; round < 300; ++round) {
        QList<KitchenOrder> versions;
        const int count = 2 + pick(4);
        for (int i = 0; i < count; ++i) {
            versions.append(version());
        }
        KitchenStatus furthest = KitchenStatus::pending;
        QSet<QString> ids;
        QSet<QString> voided;
        for (const KitchenOrder& v : versions) {
            // Works out the expected result without merging: the furthest status, the union of the
            // line ids and the union of the voided ids.
            furthest = std::max(furthest, v.status());
            ids.unite(idsOf(v));
            voided.unite(idsOf(v, true));
            // Merging a copy with itself must change nothing.
            EXPECT_TRUE(v.mergedWith(v).sameAs(v));
        }
        // The same copies are merged in four random sequences, and each must meet the same
        // expectations.
        for (int shuffle = 0; shuffle < 4; ++shuffle) {
            std::shuffle(versions.begin(), versions.end(), random);
            KitchenOrder merged = versions.front();
            for (int i = 1; i < versions.size(); ++i) {
                // Picks at random which side the call is made on, so a rule that works in one
                // direction only is noticed.
                merged = pick(2) == 0 ? merged.mergedWith(versions[i]) : versions[i].mergedWith(merged);
            }
            EXPECT_EQ(merged.status(), furthest);
            EXPECT_EQ(idsOf(merged), ids);
            EXPECT_EQ(idsOf(merged, true), voided);
            for (const KitchenOrder& v : versions) {
                // The result must cover each copy that went into it, and merging such a copy once
                // more must leave it as it was, so receiving a copy twice does no harm.
                EXPECT_TRUE(merged.covers(v)) << "round " << round;
                EXPECT_TRUE(merged.mergedWith(v).sameAs(merged)) << "round " << round;
            }
            // Every generated copy beyond pending has a preparing time, so the merged order must
            // have one exactly when some copy got that far. The same holds for the ready time and
            // the ready status.
            EXPECT_EQ(merged.preparingAt().has_value(), furthest != KitchenStatus::pending);
            EXPECT_EQ(merged.readyAt().has_value(), furthest == KitchenStatus::ready);
        }
    }
}

// No set and an empty set both mean no filtering. Otherwise a line is shown if its category is in
// the set or if it has none, so the "bar" screen gets a and c but not b. When no line remains, the
// result is nullopt and not an empty order.
TEST(KitchenOrderTest, ScreenSeesItsCategoriesAndUncategorisedLines) {
    const KitchenOrder order(orderFields(
        {item("a", false, QStringLiteral("bar")), item("b", false, QStringLiteral("cocina")), item("c")}));
    EXPECT_EQ(order.forScreen(std::nullopt), order);
    EXPECT_EQ(order.forScreen(QSet<QString>()), order);
    EXPECT_EQ(order.forScreen(QSet<QString>{QStringLiteral("bar"), QStringLiteral("cocina")}), order);
    const auto bar = order.forScreen(QSet<QString>{QStringLiteral("bar")});
    ASSERT_TRUE(bar);
    EXPECT_EQ(orderedIds(*bar), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(bar->status(), order.status());
    const KitchenOrder categorised(orderFields({item("a", false, QStringLiteral("bar"))}));
    EXPECT_EQ(categorised.forScreen(QSet<QString>{QStringLiteral("postres")}), std::nullopt);
}

TEST(KitchenOrderTest, VoidingAndRestrictingLines) {
    const KitchenOrder order(orderFields({item("a"), item("b", true), item("c")}));
    // b is voided already and z does not exist, so the result equals the original: repeated and
    // unknown ids are ignored.
    EXPECT_EQ(order.voidItems({QStringLiteral("b"), QStringLiteral("z")}), order);
    const KitchenOrder voided = order.voidItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(voided.items()[0].voided());
    EXPECT_TRUE(voided.items()[1].voided());
    EXPECT_FALSE(voided.items()[2].voided());
    EXPECT_EQ(voided.activeItems(), QList<KitchenItem>{item("c")});
    // c was the last active line; once it is voided, the whole order counts as voided.
    EXPECT_TRUE(voided.voidItems({QStringLiteral("c")}).isVoided());

    EXPECT_EQ(
        order.only({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("z")}),
        order);
    // The set only selects. The lines keep the order's own sequence, a before c, however the ids
    // are listed.
    EXPECT_EQ(orderedIds(order.only({QStringLiteral("c"), QStringLiteral("a")})),
              (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Here an empty set selects nothing, the opposite of its meaning in forScreen().
    EXPECT_TRUE(order.only({}).items().isEmpty());
}

// Voided orders are left out first, and if none remains there is no summary; an order without
// lines is among them. The rest is ready only if all are ready and pending only if all are
// pending. A mixture such as ready with pending gives preparing, although neither order has that
// status.
TEST(KitchenOrderTest, SummaryOfATicketsOrders) {
    const auto order = [](KitchenStatus status, bool allVoided = false) {
        return KitchenOrder(orderFields({item("x", allVoided)}, status));
    };
    const struct {
        QList<KitchenOrder> orders;
        std::optional<KitchenStatus> summary;
    } cases[] = {
        {{}, std::nullopt},
        {{order(KitchenStatus::ready, true), order(KitchenStatus::pending, true)}, std::nullopt},
        {{order(KitchenStatus::ready), order(KitchenStatus::pending)}, KitchenStatus::preparing},
        {{order(KitchenStatus::ready), order(KitchenStatus::pending, true)}, KitchenStatus::ready},
        {{order(KitchenStatus::pending), order(KitchenStatus::preparing)}, KitchenStatus::preparing},
        {{order(KitchenStatus::pending), order(KitchenStatus::pending)}, KitchenStatus::pending},
        {{KitchenOrder(orderFields({}, KitchenStatus::pending))}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KitchenOrder::summarize(c.orders), c.summary) << c.orders.size();
    }
}

} // namespace
} // namespace tepali
