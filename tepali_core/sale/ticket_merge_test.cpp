#include "tepali_core/sale/ticket_merge.h"

#include <algorithm>
#include <functional>

#include <QHash>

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

/// A line of the dish "l", or of the line that carries an edit of it made after it was sent, in one
/// state: pending, sent or voided, one to three of it, with a note (another dish) or without.
struct MergeLineState {
    ItemStatus status;
    int quantity;
    bool noted;
};

/// Every state of one line: missing, then each status and quantity, and pending with a note when
/// `notes`.
QList<std::optional<MergeLineState>> mergeLineStates(bool notes) {
    QList<std::optional<MergeLineState>> states{std::nullopt};
    for (const ItemStatus status : {ItemStatus::pending, ItemStatus::sent, ItemStatus::voided}) {
        for (int quantity = 1; quantity <= 3; ++quantity) {
            states.append(MergeLineState{status, quantity, false});
            if (notes && status == ItemStatus::pending) {
                states.append(MergeLineState{status, quantity, true});
            }
        }
    }
    return states;
}

/// Every ticket whose dish line "l" and whose line that carries an edit of it are each in one of the
/// states of `mergeLineStates`.
QList<Ticket> mergeFamilyTickets(bool notes) {
    const QList<std::optional<MergeLineState>> states = mergeLineStates(notes);
    const QString ids[] = {QStringLiteral("l"), editLineId(QStringLiteral("l"))};
    QList<Ticket> tickets;
    for (const std::optional<MergeLineState>& dish : states) {
        for (const std::optional<MergeLineState>& edit : states) {
            QList<TicketItem> lines;
            const std::optional<MergeLineState> both[] = {dish, edit};
            for (int at = 0; at < 2; ++at) {
                if (const std::optional<MergeLineState>& state = both[at]) {
                    lines.append(TicketItem({.id = ids[at],
                                             .productId = QStringLiteral("p-l"),
                                             .name = QStringLiteral("l"),
                                             .unitPrice = Money(1000),
                                             .quantity = state->quantity,
                                             .note = state->noted ? std::optional(kMergeNote) : std::nullopt,
                                             .status = state->status,
                                             .sentAt = state->status == ItemStatus::pending
                                                           ? std::nullopt
                                                           : std::optional(mergeNoon)}));
                }
            }
            tickets.append(Ticket({.id = QStringLiteral("t1"),
                                   .items = lines,
                                   .tableIds = {QStringLiteral("m1")},
                                   .orderNumber = QStringLiteral("A-1")}));
        }
    }
    return tickets;
}

const TicketItem* mergeFind(const Ticket& ticket, const QString& id) {
    const auto found = std::find_if(ticket.items().cbegin(), ticket.items().cend(),
                                    [&id](const TicketItem& line) { return line.id() == id; });
    return found == ticket.items().cend() ? nullptr : &*found;
}

bool mergeSettled(const TicketItem* line) {
    return line != nullptr && line->status() != ItemStatus::pending;
}

/// The line of `asked`'s dish that carries what `asked`, a pending line of a copy, asks beyond what
/// `account` holds of its dish on the line itself and on the lines that carry later edits of it: its
/// id is the first of them the account does not hold, and it is pending. Only the lines the account
/// settled count, or, when `closed`, every line it holds, whatever its state. None when nothing more
/// is asked or the copy holds the line that would carry the rest, which asks for itself.
std::optional<TicketItem> mergeBeyondLine(const Ticket& account, const TicketItem& asked, const Ticket& copy,
                                          bool closed = false) {
    int rest = asked.quantity();
    QString id = asked.id();
    for (const TicketItem* held = mergeFind(account, id); held != nullptr && (closed || mergeSettled(held));
         held = mergeFind(account, id)) {
        if (held->note() == asked.note()) {
            rest -= held->quantity();
        }
        id = editLineId(id);
        if (rest <= 0 || mergeFind(copy, id) != nullptr) {
            return std::nullopt;
        }
    }
    TicketItem::Fields fields = asked.fields();
    fields.id = id;
    fields.quantity = rest;
    return TicketItem(std::move(fields));
}

/// What `asked` asks beyond what `account` settled of its dish (`mergeBeyondLine`). The key is whether
/// the dish has a note.
std::optional<std::pair<bool, int>> mergeAskedBeyond(const Ticket& account, const TicketItem& asked,
                                                     const Ticket& copy) {
    const std::optional<TicketItem> beyond = mergeBeyondLine(account, asked, copy);
    return beyond ? std::optional(std::pair(beyond->note().has_value(), beyond->quantity())) : std::nullopt;
}

/// The pending quantity of each dish of `ticket`, with a note or without.
QHash<bool, int> mergePendingByDish(const Ticket& ticket) {
    QHash<bool, int> pending;
    for (const TicketItem& line : ticket.pendingItems()) {
        pending[line.note().has_value()] += line.quantity();
    }
    return pending;
}

/// What holds whatever the tickets: `merged` names no line twice, keeps every line `settled` holds
/// sent or voided as it is and brings none of them back pending, and holds pending, once, each dish
/// in the quantity `expected` asks.
QStringList mergeFaults(const Ticket& merged, const Ticket& settled, const QHash<bool, int>& expected) {
    QStringList faults;
    QSet<QString> ids;
    for (const TicketItem& line : merged.items()) {
        if (ids.contains(line.id())) {
            faults.append(QStringLiteral("a line twice"));
        }
        ids.insert(line.id());
    }
    for (const TicketItem& line : settled.items()) {
        const TicketItem* kept = mergeFind(merged, line.id());
        if (line.status() != ItemStatus::pending && (kept == nullptr || *kept != line)) {
            faults.append(kept != nullptr && kept->status() == ItemStatus::pending
                              ? QStringLiteral("a sent line back pending")
                              : QStringLiteral("a sent line not kept as it was"));
        }
    }
    QHash<bool, int> pending = mergePendingByDish(merged);
    pending.removeIf([](const auto& entry) { return entry.value() == 0; });
    QHash<bool, int> asked = expected;
    asked.removeIf([](const auto& entry) { return entry.value() == 0; });
    if (pending != asked) {
        faults.append(QStringLiteral("pending %1 and %2 with a note, asked %3 and %4")
                          .arg(pending.value(false))
                          .arg(pending.value(true))
                          .arg(asked.value(false))
                          .arg(asked.value(true)));
    }
    return faults;
}

/// Runs `check` over every combination and reports the first few that fail, with what they printed.
void expectNoMergeFaults(qsizetype combinations, const std::function<QString(qsizetype)>& check) {
    int failed = 0;
    for (qsizetype at = 0; at < combinations; ++at) {
        const QString fault = check(at);
        if (!fault.isEmpty() && ++failed <= 5) {
            ADD_FAILURE() << fault.toStdString();
        }
    }
    EXPECT_EQ(failed, 0) << "of " << combinations << " combinations";
}

/// Runs `faultsOf` over every combination of a copy an action started from (`starts`), the ticket the
/// action left, named `resultName` (`results`), and the ticket under edit (`nows`), and reports the
/// first few that fail.
void expectNoMergeFaults(
    const QList<Ticket>& starts, const QList<Ticket>& results, const char* resultName,
    const QList<Ticket>& nows,
    const std::function<QStringList(const Ticket&, const Ticket&, const Ticket&)>& faultsOf) {
    const qsizetype perStart = results.size() * nows.size();
    expectNoMergeFaults(starts.size() * perStart, [&](qsizetype at) {
        const Ticket& started = starts.at(at / perStart);
        const Ticket& result = results.at(at % perStart / nows.size());
        const Ticket& now = nows.at(at % nows.size());
        const QStringList faults = faultsOf(started, result, now);
        return faults.isEmpty() ? QString()
                                : QStringLiteral("started %1, %2 %3, now %4: %5")
                                      .arg(mergeWrittenOf(started.items()).join(QStringLiteral(", ")),
                                           QString::fromUtf8(resultName),
                                           mergeWrittenOf(result.items()).join(QStringLiteral(", ")),
                                           mergeWrittenOf(now.items()).join(QStringLiteral(", ")),
                                           faults.join(QStringLiteral("; ")));
    });
}

// A copy may reach its account in any state: taken before sends and voids, holding a raise of a dish
// the account sent since or another dish in its place. Whatever the two hold, the account's sent
// lines stand and what the copy asks beyond them is pending once.
TEST(TicketMergeTest, ACopyAppliedToTheStoredAccountAsksOnceForWhatWasNotSentWhateverTheyHold) {
    const QList<Ticket> stored = mergeFamilyTickets(false);
    const QList<Ticket> copies = mergeFamilyTickets(true);
    expectNoMergeFaults(stored.size() * copies.size(), [&](qsizetype at) {
        const Ticket& account = stored.at(at / copies.size());
        const Ticket& copy = copies.at(at % copies.size());
        QHash<bool, int> expected;
        for (const TicketItem& line : copy.pendingItems()) {
            if (const auto asked = mergeAskedBeyond(account, line, copy)) {
                expected[asked->first] += asked->second;
            }
        }
        const QStringList faults = mergeFaults(appliedToStored(account, copy), account, expected);
        return faults.isEmpty() ? QString()
                                : QStringLiteral("stored %1, copy %2: %3")
                                      .arg(mergeWrittenOf(account.items()).join(QStringLiteral(", ")),
                                           mergeWrittenOf(copy.items()).join(QStringLiteral(", ")),
                                           faults.join(QStringLiteral("; ")));
    });
}

// The ticket under edit may be in any state when an action ends: edited since the action started,
// merged already with an earlier action's end, or holding the line that carries a raise the action
// itself sends. Whatever the three hold, the action's sent lines stand and what the ticket under edit
// asks beyond them is pending once.
TEST(TicketMergeTest, TheTicketUnderEditKeepsOnceWhatItAsksBeyondTheActionWhateverTheThreeHold) {
    const QList<Ticket> actions = mergeFamilyTickets(false);
    const QList<Ticket> underEdit = mergeFamilyTickets(true);
    const auto faultsOf = [](const Ticket& started, const Ticket& result, const Ticket& now) {
        QHash<bool, int> expected;
        QSet<QString> carried;
        for (const TicketItem& line : now.pendingItems()) {
            const TicketItem* done = mergeFind(result, line.id());
            const TicketItem* before = mergeFind(started, line.id());
            if (mergeSettled(done)) {
                if (const auto asked = mergeAskedBeyond(result, line, now)) {
                    expected[asked->first] += asked->second;
                    carried.insert(editLineId(line.id()));
                }
            } else if (done != nullptr) {
                // Still pending on the action's side: the action's line unless edited since.
                const TicketItem& kept = before != nullptr && *before == line ? *done : line;
                expected[kept.note().has_value()] += kept.quantity();
            } else if (before == nullptr || *before != line) {
                expected[line.note().has_value()] += line.quantity();
            }
        }
        for (const TicketItem& line : result.pendingItems()) {
            const TicketItem* edited = mergeFind(now, line.id());
            const TicketItem* before = mergeFind(started, line.id());
            const bool keptAsIs = edited == nullptr ? before == nullptr
                                                    : edited->status() != ItemStatus::pending &&
                                                          before != nullptr && *before == *edited;
            if (keptAsIs && !carried.contains(line.id())) {
                expected[line.note().has_value()] += line.quantity();
            }
        }
        return mergeFaults(mergedEdits(started, result, now).ticket, result, expected);
    };
    expectNoMergeFaults(actions, actions, "result", underEdit, faultsOf);
}

// An account may close (a charge, a void) while the ticket under edit asks more of a dish it took:
// raised before the action's end, merged already into a line that carries the raise, or asked on the
// copy the action began from. Whatever the three hold, what is left on the new ticket is what the
// ticket under edit asks beyond what the account took, once, and no line of the account comes back.
TEST(TicketMergeTest, TheLinesAddedSinceAnAccountClosedAreOnlyWhatItDidNotTakeWhateverTheThreeHold) {
    const QList<Ticket> copies = mergeFamilyTickets(true);
    const QList<Ticket> accounts = mergeFamilyTickets(false);
    const auto faultsOf = [](const Ticket& started, const Ticket& closed, const Ticket& now) {
        // What the action took: every line of the account, and what its copy asked beyond them.
        Ticket::Fields took = closed.fields();
        for (const TicketItem& line : started.pendingItems()) {
            if (const std::optional<TicketItem> beyond = mergeBeyondLine(closed, line, started, true)) {
                took.items.append(*beyond);
            }
        }
        const Ticket taken(took);
        QHash<bool, int> expected;
        for (const TicketItem& line : now.pendingItems()) {
            if (const std::optional<TicketItem> beyond = mergeBeyondLine(taken, line, now, true)) {
                expected[beyond->note().has_value()] += beyond->quantity();
            }
        }
        const QList<TicketItem> later = linesAddedSince(started, closed, now);
        QStringList faults = mergeFaults(Ticket({.items = later}), Ticket(Ticket::Fields{}), expected);
        for (const TicketItem& line : later) {
            if (line.status() != ItemStatus::pending) {
                faults.append(QStringLiteral("a line not pending"));
            }
            if (mergeFind(closed, line.id()) != nullptr) {
                faults.append(QStringLiteral("a line of the account back"));
            }
        }
        return faults;
    };
    expectNoMergeFaults(copies, accounts, "closed", copies, faultsOf);
}

} // namespace
} // namespace tepali
