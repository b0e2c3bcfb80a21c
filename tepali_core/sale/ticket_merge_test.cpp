#include "tepali_core/sale/ticket_merge.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QDateTime mergeNoon(QDate(2026, 12, 14), QTime(12, 0), Qt::LocalTime);

const QString kMergeNote = QStringLiteral("sin hielo");

/// Lines written "id status", then " xN" for a quantity and " nota" for a note ("c sent",
/// "l pending x2 nota"). The line that carries an edit of line "c" made after it was sent is "c+".
QList<TicketItem> mergeLinesOf(const QStringList& written) {
    QList<TicketItem> lines;
    for (const QString& text : written) {
        const QStringList words = text.split(QLatin1Char(' '));
        const ItemStatus status = words.at(1) == QStringLiteral("sent")     ? ItemStatus::sent
                                  : words.at(1) == QStringLiteral("voided") ? ItemStatus::voided
                                                                            : ItemStatus::pending;
        int quantity = 1;
        std::optional<QString> note;
        for (const QString& word : words.mid(2)) {
            if (word == QStringLiteral("nota")) {
                note = kMergeNote;
            } else {
                quantity = word.mid(1).toInt();
            }
        }
        QString dish = words.at(0);
        dish.remove(QLatin1Char('+'));
        lines.append(
            TicketItem({.id = words.at(0).endsWith(QLatin1Char('+')) ? editLineId(dish) : words.at(0),
                        .productId = QStringLiteral("p-") + dish,
                        .name = dish,
                        .unitPrice = Money(1000),
                        .quantity = quantity,
                        .note = note,
                        .status = status,
                        .sentAt = status == ItemStatus::pending ? std::nullopt : std::optional(mergeNoon)}));
    }
    return lines;
}

QStringList mergeWrittenOf(const QList<TicketItem>& lines) {
    QStringList written;
    for (const TicketItem& line : lines) {
        QString text = (line.id() == editLineId(line.name()) ? line.name() + QLatin1Char('+') : line.id()) +
                       QLatin1Char(' ') +
                       (line.status() == ItemStatus::sent     ? QStringLiteral("sent")
                        : line.status() == ItemStatus::voided ? QStringLiteral("voided")
                                                              : QStringLiteral("pending"));
        if (line.quantity() != 1) {
            text += QStringLiteral(" x%1").arg(line.quantity());
        }
        if (line.note()) {
            text += QStringLiteral(" nota");
        }
        written.append(text);
    }
    return written;
}

struct MergeShape {
    QStringList lines;
    QStringList tables = {QStringLiteral("m1")};
    std::optional<QString> number = std::nullopt;
    std::optional<QString> name = std::nullopt;
    ServiceMode mode = ServiceMode::dineIn;
};

Ticket mergeTicketOf(const MergeShape& shape) {
    return Ticket({.id = QStringLiteral("t1"),
                   .mode = shape.mode,
                   .items = mergeLinesOf(shape.lines),
                   .tableIds = shape.tables,
                   .orderNumber = shape.number,
                   .customerName = shape.name});
}

// A copy taken before an earlier save ended still shows that save's lines as pending: sending them
// again would cook the same dishes twice and number the account again.
TEST(TicketMergeTest, ACopyAppliedToTheStoredAccountSendsOnlyWhatTheAccountHasNotSent) {
    const QString a1 = QStringLiteral("A-1");
    const struct {
        const char* name;
        MergeShape stored;
        MergeShape copy;
        MergeShape expected;
    } cases[] = {
        {"the same copy saved twice",
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c pending", "l pending"}},
         {{"c sent", "l sent"}, {"m1"}, a1}},
        {"a dish added and a quantity raised on the stale copy: the raise is sent as its own line",
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c pending", "l pending x3", "k pending"}},
         {{"c sent", "l sent", "l+ pending x2", "k pending"}, {"m1"}, a1}},
        {"a note given on the stale copy: the changed dish is a line of its own",
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c pending", "l pending nota"}},
         {{"c sent", "l sent", "l+ pending nota"}, {"m1"}, a1}},
        {"fewer of a sent dish asks nothing more",
         {{"c sent", "l sent x2"}, {"m1"}, a1},
         {{"c pending", "l pending"}},
         {{"c sent", "l sent x2"}, {"m1"}, a1}},
        {"the raise the copy already carries as its own line",
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c sent", "l pending x2", "l+ pending x3"}, {"m1"}, a1},
         {{"c sent", "l sent", "l+ pending x3"}, {"m1"}, a1}},
        {"a sent line voided on the account",
         {{"c sent", "l voided"}, {"m1"}, a1},
         {{"c sent", "l sent", "k pending"}, {"m1"}, a1},
         {{"c sent", "l voided", "k pending"}, {"m1"}, a1}},
        {"a line the copy removed while pending, which the account sent",
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c pending"}},
         {{"c sent", "l sent"}, {"m1"}, a1}},
        {"a copy that never saw the account saved takes its tables and mode",
         {{"c sent"}, {"m1"}, a1},
         {{"c pending", "k pending"}, {}, std::nullopt, QStringLiteral("Rosa"), ServiceMode::takeAway},
         {{"c sent", "k pending"}, {"m1"}, a1, QStringLiteral("Rosa"), ServiceMode::dineIn}},
        {"a copy that read the tables from the account keeps the account's",
         {{"c sent"}, {"m2"}, a1},
         {{"c sent", "k pending"}, {"m1"}, a1},
         {{"c sent", "k pending"}, {"m2"}, a1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticket applied = appliedToStored(mergeTicketOf(c.stored), mergeTicketOf(c.copy));
        EXPECT_EQ(mergeWrittenOf(applied.items()), c.expected.lines);
        EXPECT_EQ(applied.tableIds(), c.expected.tables);
        EXPECT_EQ(applied.orderNumber(), c.expected.number);
        EXPECT_EQ(applied.customerName(), c.expected.name);
        EXPECT_EQ(applied.mode(), c.expected.mode);
    }
}

// The ticket under edit follows what the action stored and keeps what was edited on it meanwhile: a
// pending line removed since must not come back, an added one or one more of a dish being sent must
// not be lost, and an edit that cannot stand is told.
TEST(TicketMergeTest, TheTicketUnderEditFollowsTheActionAndKeepsTheEditsMadeSince) {
    const QString a1 = QStringLiteral("A-1");
    const struct {
        const char* name;
        MergeShape started;
        MergeShape result;
        MergeShape now;
        MergeShape expected;
        /// The lines whose edit since could not stand.
        QStringList unkept = {};
    } cases[] = {
        {"nothing edited since: the result",
         {{"c sent", "p pending"}},
         {{"c sent", "p pending"}, {"m2"}, a1},
         {{"c sent", "p pending"}},
         {{"c sent", "p pending"}, {"m2"}, a1}},
        {"a pending line removed while a move waited",
         {{"c sent", "p pending"}, {"m1"}, a1},
         {{"c sent", "p pending"}, {"m2"}, a1},
         {{"c sent"}, {"m1"}, a1},
         {{"c sent"}, {"m2"}, a1}},
        {"a pending line removed while a line void waited",
         {{"c sent", "l sent", "p pending"}, {"m1"}, a1},
         {{"c sent", "l voided", "p pending"}, {"m1"}, a1},
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c sent", "l voided"}, {"m1"}, a1}},
        {"a dish added and a quantity raised while a save waited",
         {{"c pending", "l pending"}},
         {{"c sent", "l sent"}, {"m1"}, a1},
         {{"c pending x2", "l pending", "k pending"}},
         {{"c sent", "c+ pending", "l sent", "k pending"}, {"m1"}, a1}},
        {"a note given while a save waited",
         {{"c pending", "l pending x2"}},
         {{"c sent", "l sent x2"}, {"m1"}, a1},
         {{"c pending", "l pending x2 nota"}},
         {{"c sent", "l sent x2", "l+ pending x2 nota"}, {"m1"}, a1}},
        {"a raise the action sent already as its own line",
         {{"c sent", "l pending x2"}, {"m1"}, a1},
         {{"c sent", "l sent", "l+ sent"}, {"m1"}, a1},
         {{"c sent", "l pending x2"}, {"m1"}, a1},
         {{"c sent", "l sent", "l+ sent"}, {"m1"}, a1}},
        {"fewer of a dish and a line removed while the save that sends them waited",
         {{"c pending x2", "l pending"}},
         {{"c sent x2", "l sent"}, {"m1"}, a1},
         {{"c pending"}},
         {{"c sent x2", "l sent"}, {"m1"}, a1},
         {"c sent x2", "l sent"}},
        {"a pending line changed while a move waited",
         {{"c sent", "p pending"}, {"m1"}, a1},
         {{"c sent", "p pending"}, {"m2"}, a1},
         {{"c sent", "p pending x4"}, {"m1"}, a1},
         {{"c sent", "p pending x4"}, {"m2"}, a1}},
        {"the name given since stays",
         {{"c sent"}, {"m1"}, a1},
         {{"c sent"}, {"m2"}, a1},
         {{"c sent"}, {"m1"}, a1, QStringLiteral("Rosa")},
         {{"c sent"}, {"m2"}, a1, QStringLiteral("Rosa")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MergedEdits edits =
            mergedEdits(mergeTicketOf(c.started), mergeTicketOf(c.result), mergeTicketOf(c.now));
        const Ticket& merged = edits.ticket;
        EXPECT_EQ(mergeWrittenOf(merged.items()), c.expected.lines);
        EXPECT_EQ(mergeWrittenOf(edits.unkept), c.unkept);
        EXPECT_EQ(merged.tableIds(), c.expected.tables);
        EXPECT_EQ(merged.orderNumber(), c.expected.number);
        EXPECT_EQ(merged.customerName(), c.expected.name);
    }
}

} // namespace
} // namespace tepali
