/*
 * Builds kitchen orders from ticket lines and reconciles the copies of one order. Orders and items
 * are values: a change copies the fields and returns a new object, so callers must keep the
 * result. send() makes the first copy, covers() and sameAs() compare two copies, and mergedWith()
 * joins them, matching lines by id. In a merge the status only rises and a voided line stays
 * voided, while the label follows its time stamp.
 */
#include "tepali_core/kitchen/kitchen.h"

#include <algorithm>
#include <utility>

#include <QHash>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// The pointer leads into `items` and is valid only while that list lives unchanged; null when no
// line has the id.
const KitchenItem* findItem(const QList<KitchenItem>& items, const QString& id) {
    for (const KitchenItem& item : items) {
        if (item.id() == id) {
            return &item;
        }
    }
    return nullptr;
}

template <typename T>
std::optional<T> firstSet(const std::optional<T>& preferred, const std::optional<T>& fallback) {
    return preferred ? preferred : fallback;
}

} // namespace

std::optional<QString> nextStepLabelOf(KitchenStatus status) {
    // The table holds a null label for a ready order, which must not reach fromUtf8() as if it
    // were a text.
    const char* label = entryOf(status).nextStepLabel;
    return label ? std::optional(QString::fromUtf8(label)) : std::nullopt;
}

template <> KitchenPrintKind fromCode<KitchenPrintKind>(const QString& code) {
    return tryFromCode<KitchenPrintKind>(code).value_or(KitchenPrintKind::order);
}

KitchenItem::KitchenItem(Fields fields)
    : m(std::move(fields)) {}

// `modifiers` records the order of first choice, which the hash does not keep. Choices of Extras:
// Queso, Término: Medio, Extras: Palta give "Extras: Queso, Palta" and then "Término: Medio".
KitchenItem KitchenItem::fromTicketItem(const TicketItem& item, const std::optional<QString>& categoryId) {
    QStringList modifiers;
    QHash<QString, QStringList> chosen;
    for (const SelectedOption& option : item.selections()) {
        if (!chosen.contains(option.modifierName())) {
            modifiers.append(option.modifierName());
        }
        chosen[option.modifierName()].append(option.optionName());
    }
    QStringList options;
    for (const QString& modifier : modifiers) {
        options.append(modifier + QStringLiteral(": ") + chosen.value(modifier).join(QStringLiteral(", ")));
    }
    return KitchenItem({.id = item.id(),
                        .name = item.name(),
                        .quantity = item.quantity(),
                        .options = options,
                        .note = item.note(),
                        .voided = item.status() == ItemStatus::voided,
                        .categoryId = categoryId});
}

KitchenItem KitchenItem::markVoided() const {
    Fields fields = m;
    fields.voided = true;
    return KitchenItem(std::move(fields));
}

KitchenItem KitchenItem::_withCategory(const std::optional<QString>& categoryId) const {
    Fields fields = m;
    fields.categoryId = categoryId;
    return KitchenItem(std::move(fields));
}

KitchenOrder::KitchenOrder(Fields fields)
    : m(std::move(fields)) {}

// Voided lines are dropped before the emptiness check, so a send with nothing but voided lines
// creates no order. `categoryOf` is called for each remaining line and must be set, because
// calling an empty std::function throws.
std::optional<KitchenOrder> KitchenOrder::send(const Send& send) {
    QList<KitchenItem> items;
    for (const TicketItem& line : send.items) {
        if (line.status() != ItemStatus::voided) {
            items.append(KitchenItem::fromTicketItem(line, send.categoryOf(line.productId())));
        }
    }
    if (items.isEmpty()) {
        return std::nullopt;
    }
    // The label gets the send time as its first stamp, so a label set later wins in a merge.
    return KitchenOrder({.id = send.id,
                         .ticketId = send.ticket.id(),
                         .deviceId = send.deviceId,
                         .orderNumber = send.ticket.orderNumber().value_or(QString()),
                         .mode = send.ticket.mode(),
                         .label = send.label,
                         .labelAt = send.at,
                         .isAddition = send.isAddition,
                         .status = KitchenStatus::pending,
                         .items = items,
                         .sentBy = send.sentBy,
                         .sentByName = send.sentByName,
                         .sentAt = send.at});
}

QList<KitchenItem> KitchenOrder::activeItems() const {
    QList<KitchenItem> active;
    for (const KitchenItem& item : m.items) {
        if (!item.voided()) {
            active.append(item);
        }
    }
    return active;
}

bool KitchenOrder::isVoided() const {
    return std::all_of(m.items.cbegin(), m.items.cend(),
                       [](const KitchenItem& item) { return item.voided(); });
}

KitchenOrder KitchenOrder::_copy(const Changes& changes) const {
    Fields fields = m;
    if (changes.items) {
        fields.items = *changes.items;
    }
    if (changes.label) {
        fields.label = *changes.label;
    }
    if (changes.labelAt) {
        fields.labelAt = *changes.labelAt;
    }
    return KitchenOrder(std::move(fields));
}

// Equal times count as newer, and so do two missing times, which lets this order keep its label on
// a tie. A label without a time loses to one that has a time.
bool KitchenOrder::_labelNewerThan(const KitchenOrder& other) const {
    if (!other.m.labelAt) {
        return true;
    }
    if (!m.labelAt) {
        return false;
    }
    return !(*m.labelAt < *other.m.labelAt);
}

bool KitchenOrder::covers(const KitchenOrder& other) const {
    // Statuses compare by their declaration order, pending < preparing < ready, so reordering the
    // enum would change the result.
    if (m.id != other.m.id || m.status < other.m.status) {
        return false;
    }
    for (const KitchenItem& theirs : other.m.items) {
        const KitchenItem* mine = findItem(m.items, theirs.id());
        // A line voided only on this side is still covered, since voiding is the further state;
        // the reverse means this copy lacks something.
        if (!mine || (theirs.voided() && !mine->voided())) {
            return false;
        }
    }
    return m.label == other.m.label || _labelNewerThan(other);
}

// Looks only at the id, status, lines with their voided marks, and label. Copies that differ in
// quantity, note or status times still count as the same, unlike with operator==.
bool KitchenOrder::sameAs(const KitchenOrder& other) const {
    return covers(other) && other.covers(*this);
}

KitchenOrder KitchenOrder::mergedWith(const KitchenOrder& other) const {
    if (m.id != other.m.id) {
        throw InvalidArgumentError(QStringLiteral("Solo se unen versiones de la misma comanda"),
                                   QStringLiteral("other"), other.m.id);
    }
    Fields merged = m;

    merged.items.clear();
    // This order's lines come first in their own sequence and keep their name, quantity and
    // options. The other copy can only fill in a missing category or add the voided mark.
    for (const KitchenItem& mine : m.items) {
        KitchenItem item = mine;
        if (const KitchenItem* theirs = findItem(other.m.items, mine.id())) {
            if (theirs->categoryId() && !item.categoryId()) {
                item = item._withCategory(theirs->categoryId());
            }
            if (theirs->voided()) {
                item = item.markVoided();
            }
        }
        merged.items.append(item);
    }
    // Lines known only to the other copy go to the end, so none is lost.
    for (const KitchenItem& theirs : other.m.items) {
        if (!findItem(m.items, theirs.id())) {
            merged.items.append(theirs);
        }
    }

    merged.status = std::max(m.status, other.m.status);
    // The name must belong to the status that wins. If this order is ready without a name and the
    // other is preparing with one, the result has no name, because that worker did not set ready.
    if (other.m.status > m.status) {
        merged.statusBy = other.m.statusBy;
    } else if (m.statusBy) {
        merged.statusBy = m.statusBy;
    } else if (other.m.status == m.status) {
        merged.statusBy = other.m.statusBy;
    } else {
        merged.statusBy = std::nullopt;
    }

    // Label and time move together; a label with the other copy's time would win or lose later
    // merges wrongly.
    if (!_labelNewerThan(other)) {
        merged.label = other.m.label;
        merged.labelAt = other.m.labelAt;
    }
    if (merged.orderNumber.isEmpty()) {
        merged.orderNumber = other.m.orderNumber;
    }
    merged.sentByName = firstSet(m.sentByName, other.m.sentByName);
    merged.deviceId = firstSet(m.deviceId, other.m.deviceId);
    // Times are kept only for steps the merged status has reached: pending has neither, preparing
    // has no ready time. Each falls back to the other copy's time when this one has none.
    merged.preparingAt =
        merged.status == KitchenStatus::pending ? std::nullopt : firstSet(m.preparingAt, other.m.preparingAt);
    merged.readyAt =
        merged.status == KitchenStatus::ready ? firstSet(m.readyAt, other.m.readyAt) : std::nullopt;
    return KitchenOrder(std::move(merged));
}

std::optional<KitchenOrder>
KitchenOrder::forScreen(const std::optional<QSet<QString>>& screenCategories) const {
    if (!screenCategories || screenCategories->isEmpty()) {
        return *this;
    }
    QList<KitchenItem> kept;
    for (const KitchenItem& item : m.items) {
        // A line without a category is kept on every screen, so it cannot go unseen by all of
        // them.
        if (!item.categoryId() || screenCategories->contains(*item.categoryId())) {
            kept.append(item);
        }
    }
    if (kept.isEmpty()) {
        return std::nullopt;
    }
    // Equal sizes mean that nothing was filtered out, so the order is returned unchanged.
    if (kept.size() == m.items.size()) {
        return *this;
    }
    return _copy({.items = kept});
}

// Unknown ids and lines already voided count as no change. The status is left alone even when the
// last active line is voided; isVoided() tells that case.
KitchenOrder KitchenOrder::voidItems(const QSet<QString>& itemIds) const {
    const bool changes = std::any_of(m.items.cbegin(), m.items.cend(), [&itemIds](const KitchenItem& item) {
        return !item.voided() && itemIds.contains(item.id());
    });
    if (!changes) {
        return *this;
    }
    QList<KitchenItem> items;
    for (const KitchenItem& item : m.items) {
        items.append(itemIds.contains(item.id()) ? item.markVoided() : item);
    }
    return _copy({.items = items});
}

KitchenOrder KitchenOrder::only(const QSet<QString>& itemIds) const {
    QList<KitchenItem> kept;
    for (const KitchenItem& item : m.items) {
        if (itemIds.contains(item.id())) {
            kept.append(item);
        }
    }
    if (kept.size() == m.items.size()) {
        return *this;
    }
    return _copy({.items = kept});
}

// Ready requires every order that still counts to be ready. One ready and one pending order give
// preparing, since work has started but is not finished; pending means none has started.
std::optional<KitchenStatus> KitchenOrder::summarize(const QList<KitchenOrder>& orders) {
    bool any = false;
    bool allReady = true;
    bool started = false;
    for (const KitchenOrder& order : orders) {
        // A fully voided order would otherwise hold the ticket back from ready forever, and an
        // order without items is skipped here too.
        if (order.isVoided()) {
            continue;
        }
        any = true;
        allReady = allReady && order.status() == KitchenStatus::ready;
        started = started || order.status() != KitchenStatus::pending;
    }
    if (!any) {
        return std::nullopt;
    }
    if (allReady) {
        return KitchenStatus::ready;
    }
    return started ? KitchenStatus::preparing : KitchenStatus::pending;
}

} // namespace tepali
