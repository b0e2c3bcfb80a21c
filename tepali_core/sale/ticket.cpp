/*
 * Builds ticket lines and moves a ticket from open to paid or voided. A product becomes a pending
 * line through fromProduct, addItem puts it on the ticket, markPendingAsSent turns it into a sent
 * line, and from then on only voiding takes it off the bill. A change copies the fields, edits the
 * copy and builds a new Ticket through the constructor, so the caller must keep the returned
 * ticket; the old one stays as it was. Totals are computed from the lines on each call.
 */
#include "tepali_core/sale/ticket.h"

#include <algorithm>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/catalog/catalog.h"

namespace tepali {
namespace {

constexpr JsonRecord kSelectedOption{"una opción elegida", JsonErrorKind::type};

// Keeps the first occurrence of each id, so the order survives: m2, m1, m2 becomes m2, m1.
QStringList withoutRepeats(const QStringList& ids) {
    QStringList unique;
    for (const QString& id : ids) {
        if (!unique.contains(id)) {
            unique.append(id);
        }
    }
    return unique;
}

// A reason of blanks alone counts as missing. The error carries the text as it was typed, not the
// trimmed one.
QString requiredReason(const QString& reason) {
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) {
        throw InvalidArgumentError(QStringLiteral("El motivo de anulación es obligatorio"),
                                   QStringLiteral("reason"), reason);
    }
    return trimmed;
}

// Touches only the status and the void fields; price, quantity and sentAt stay, which is why
// originalTotal can still tell what the line was worth.
TicketItem voided(const TicketItem& item, const QDateTime& at, const QString& voidedBy,
                  const QString& reason) {
    return item.copyWith(
        {.status = ItemStatus::voided, .voidReason = reason, .voidedAt = at, .voidedBy = voidedBy});
}

} // namespace

SelectedOption::SelectedOption(QString modifierId, QString modifierName, QString optionId, QString optionName,
                               Money extraPrice)
    : m_modifierId(std::move(modifierId))
    , m_modifierName(std::move(modifierName))
    , m_optionId(std::move(optionId))
    , m_optionName(std::move(optionName))
    , m_extraPrice(extraPrice) {}

Json SelectedOption::toJson() const {
    Json json = Json::object();
    json["modifier_id"] = m_modifierId;
    json["modifier_name"] = m_modifierName;
    json["option_id"] = m_optionId;
    json["option_name"] = m_optionName;
    json["extra_price_cents"] = m_extraPrice.cents();
    return json;
}

SelectedOption SelectedOption::fromJson(const Json& json) {
    const JsonFields option(json, kSelectedOption);
    QString modifierId = option.requiredText("modifier_id");
    QString modifierName = option.requiredText("modifier_name");
    QString optionId = option.requiredText("option_id");
    QString optionName = option.requiredText("option_name");
    const auto extraCents = lenientWhole(json, "extra_price_cents");
    if (!extraCents) {
        // This call must throw, because the return below reads extraCents without another check.
        option.missing("extra_price_cents");
    }
    return SelectedOption(std::move(modifierId), std::move(modifierName), std::move(optionId),
                          std::move(optionName), Money(*extraCents));
}

TicketItem::TicketItem(Fields fields)
    : m(std::move(fields)) {}

// Extras are charged per unit, not per line: 10.00 with extras of 1.50 and 0.50 gives 12.00, and a
// quantity of 3 then makes 36.00.
Money TicketItem::unitTotal() const {
    Money total = m.unitPrice;
    for (const SelectedOption& option : m.selections) {
        total = total + option.extraPrice();
    }
    return total;
}

Money TicketItem::total() const {
    return m.status == ItemStatus::voided ? Money::zero : originalTotal();
}

Money TicketItem::originalTotal() const {
    return unitTotal() * m.quantity;
}

// An unset change means "keep", so a field that has a value cannot be cleared through here, only
// replaced.
TicketItem TicketItem::copyWith(const Changes& changes) const {
    Fields fields = m;
    fields.quantity = changes.quantity.value_or(fields.quantity);
    fields.status = changes.status.value_or(fields.status);
    // The optional fields need this test: assigning an unset change directly would erase the
    // stored value.
    if (changes.sentAt) {
        fields.sentAt = changes.sentAt;
    }
    if (changes.voidReason) {
        fields.voidReason = changes.voidReason;
    }
    if (changes.voidedAt) {
        fields.voidedAt = changes.voidedAt;
    }
    if (changes.voidedBy) {
        fields.voidedBy = changes.voidedBy;
    }
    return TicketItem(std::move(fields));
}

Ticket::Ticket(Fields fields)
    : m(std::move(fields)) {
    // Since changed tickets are built here too, methods such as withTables can pass raw ids and
    // leave the clean-up to this place. Running it again on clean fields changes nothing.
    m.tableIds = withoutRepeats(m.tableIds);
    m.customerName = cleanCustomerName(m.customerName);
}

QString Ticket::reviewWarning() {
    return QStringLiteral(
        "Revisar: esta mesa se abrió en dos equipos sin internet. Cobra la cuenta correcta y "
        "anula la que sobra.");
}

std::optional<QString> Ticket::cleanCustomerName(const std::optional<QString>& name) {
    if (!name) {
        return std::nullopt;
    }
    constexpr qsizetype maxCharacters = 30;
    QString cleaned = name->simplified();
    // Counts and cuts by code point, not by UTF-16 unit, so a character stored as a surrogate pair
    // is never split in half.
    const QList<uint> codePoints = cleaned.toUcs4();
    if (codePoints.size() > maxCharacters) {
        // The cut can fall right after a space, hence the second trim: 29 letters, a space and
        // another word end up as the 29 letters.
        cleaned = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), maxCharacters)
                      .trimmed();
    }
    if (cleaned.isEmpty()) {
        return std::nullopt;
    }
    return cleaned;
}

QList<TicketItem> Ticket::activeItems() const {
    QList<TicketItem> active;
    for (const TicketItem& item : m.items) {
        if (item.status() != ItemStatus::voided) {
            active.append(item);
        }
    }
    return active;
}

// A ticket whose lines are all voided counts as empty too, so markPaid refuses it.
bool Ticket::isEmpty() const {
    return std::none_of(m.items.cbegin(), m.items.cend(),
                        [](const TicketItem& item) { return item.status() != ItemStatus::voided; });
}

Money Ticket::total() const {
    QList<Money> totals;
    totals.reserve(m.items.size());
    // Voided lines need no filter here, because their total is already zero.
    for (const TicketItem& item : m.items) {
        totals.append(item.total());
    }
    return MoneySum::sum(totals);
}

int Ticket::itemCount() const {
    int count = 0;
    for (const TicketItem& item : m.items) {
        if (item.status() != ItemStatus::voided) {
            count += item.quantity();
        }
    }
    return count;
}

QList<TicketItem> Ticket::pendingItems() const {
    QList<TicketItem> pending;
    for (const TicketItem& item : m.items) {
        if (item.status() == ItemStatus::pending) {
            pending.append(item);
        }
    }
    return pending;
}

bool Ticket::hasPendingItems() const {
    return std::any_of(m.items.cbegin(), m.items.cend(),
                       [](const TicketItem& item) { return item.status() == ItemStatus::pending; });
}

// Methods that change the ticket call this before their other checks, so a closed ticket reports
// that it is closed rather than, say, an unknown line. The exceptions are opened, which skips it,
// and withPendingFrom, which reaches it through addItem.
void Ticket::ensureOpen() const {
    if (!isOpen()) {
        throw StateError(QStringLiteral("El ticket ya está cerrado"));
    }
}

// Throws instead of returning -1, so callers can use the index without a check. The index also
// fits their copy of the fields, as the copy has the same order.
qsizetype Ticket::indexOfItem(const QString& itemId) const {
    for (qsizetype i = 0; i < m.items.size(); ++i) {
        if (m.items[i].id() == itemId) {
            return i;
        }
    }
    throw InvalidArgumentError(QStringLiteral("Producto no encontrado en el ticket"),
                               QStringLiteral("itemId"), itemId);
}

Ticket Ticket::addItem(const TicketItem& item) const {
    ensureOpen();
    Fields fields = m;
    fields.items.append(item);
    return Ticket(std::move(fields));
}

Ticket Ticket::changeQuantity(const QString& itemId, int quantity) const {
    ensureOpen();
    const qsizetype index = indexOfItem(itemId);
    // Tested before the quantity is looked at, so a quantity of 0 cannot drop a sent line.
    if (m.items[index].status() != ItemStatus::pending) {
        throw StateError(
            QStringLiteral("La cantidad de un producto enviado no se cambia: anúlalo y agrega uno nuevo"));
    }
    Fields fields = m;
    if (quantity >= 1) {
        fields.items[index] = m.items[index].copyWith({.quantity = quantity});
    } else {
        fields.items.removeAt(index);
    }
    return Ticket(std::move(fields));
}

Ticket Ticket::removePendingItem(const QString& itemId) const {
    ensureOpen();
    const qsizetype index = indexOfItem(itemId);
    if (m.items[index].status() != ItemStatus::pending) {
        throw StateError(QStringLiteral("Un producto enviado a cocina se anula con motivo, no se quita"));
    }
    Fields fields = m;
    fields.items.removeAt(index);
    return Ticket(std::move(fields));
}

Ticket Ticket::withTables(const QStringList& tableIds) const {
    ensureOpen();
    if (m.mode == ServiceMode::dineIn && tableIds.isEmpty()) {
        throw InvalidArgumentError(QStringLiteral("Elige al menos una mesa"), QStringLiteral("tableIds"));
    }
    if (m.mode == ServiceMode::takeAway) {
        throw StateError(QStringLiteral("Para Llevar no usa mesa"));
    }
    Fields fields = m;
    fields.tableIds = tableIds;
    return Ticket(std::move(fields));
}

Ticket Ticket::withMode(ServiceMode mode) const {
    ensureOpen();
    // Asking for the current mode succeeds even after lines were sent, because this comes before
    // the check on the lines.
    if (mode == m.mode) {
        return *this;
    }
    const bool anySentOrVoided = std::any_of(m.items.cbegin(), m.items.cend(), [](const TicketItem& item) {
        return item.status() != ItemStatus::pending;
    });
    if (anySentOrVoided) {
        throw StateError(QStringLiteral("No se cambia la modalidad de un pedido ya enviado a cocina"));
    }
    Fields fields = m;
    fields.mode = mode;
    // A ticket turned back to dine-in after this has no tables until withTables assigns some.
    if (mode == ServiceMode::takeAway) {
        fields.tableIds.clear();
    }
    return Ticket(std::move(fields));
}

Ticket Ticket::withCustomerName(const std::optional<QString>& name) const {
    ensureOpen();
    const std::optional<QString> cleaned = cleanCustomerName(name);
    // Compares the cleaned text, so "  Ana " on a ticket for "Ana" changes nothing. Passing no
    // name, or only blanks, removes the stored one.
    if (cleaned == m.customerName) {
        return *this;
    }
    Fields fields = m;
    fields.customerName = cleaned;
    return Ticket(std::move(fields));
}

Ticket Ticket::withOrderNumber(const QString& orderNumber) const {
    ensureOpen();
    // The first number wins: a ticket with A-1 keeps it when A-2 is passed.
    if (m.orderNumber) {
        return *this;
    }
    Fields fields = m;
    fields.orderNumber = orderNumber;
    return Ticket(std::move(fields));
}

Ticket Ticket::opened(const QDateTime& at, const QString& workerId) const {
    if (m.openedBy && m.openedAt) {
        return *this;
    }
    Fields fields = m;
    // Worker and time are filled separately: a ticket that knows its worker but not its time gets
    // only the time.
    fields.openedBy = m.openedBy.value_or(workerId);
    fields.openedAt = m.openedAt.value_or(at);
    return Ticket(std::move(fields));
}

Ticket Ticket::markPendingAsSent(const QDateTime& at) const {
    ensureOpen();
    Fields fields = m;
    for (TicketItem& item : fields.items) {
        // Lines sent earlier are skipped, so they keep their own sentAt.
        if (item.status() == ItemStatus::pending) {
            item = item.copyWith({.sentAt = at, .status = ItemStatus::sent});
        }
    }
    return Ticket(std::move(fields));
}

Ticket Ticket::markPaid() const {
    ensureOpen();
    // Pending lines do not block the payment and stay pending; only a ticket without active lines
    // is refused.
    if (isEmpty()) {
        throw StateError(QStringLiteral("No se puede cobrar un ticket vacío"));
    }
    Fields fields = m;
    fields.status = TicketStatus::paid;
    return Ticket(std::move(fields));
}

Ticket Ticket::voidItem(const QString& itemId, const QDateTime& at, const QString& voidedBy,
                        const QString& reason) const {
    ensureOpen();
    // Checked before the line is looked up, so a blank reason is reported even when the id is
    // unknown.
    const QString trimmedReason = requiredReason(reason);
    const qsizetype index = indexOfItem(itemId);
    if (m.items[index].status() != ItemStatus::sent) {
        throw StateError(QStringLiteral("Solo se anulan productos ya enviados a cocina"));
    }
    Fields fields = m;
    fields.items[index] = voided(m.items[index], at, voidedBy, trimmedReason);
    return Ticket(std::move(fields));
}

Ticket Ticket::voidTicket(const QDateTime& at, const QString& voidedBy, const QString& reason) const {
    ensureOpen();
    const QString trimmedReason = requiredReason(reason);
    Fields fields = m;
    // The list is rebuilt in its old order. From one pending, one sent and one voided line, two
    // remain: the sent one, now voided with this reason, and the earlier void with its own reason,
    // worker and time.
    fields.items.clear();
    for (const TicketItem& item : m.items) {
        if (item.status() == ItemStatus::sent) {
            fields.items.append(voided(item, at, voidedBy, trimmedReason));
        } else if (item.status() == ItemStatus::voided) {
            fields.items.append(item);
        }
    }
    fields.status = TicketStatus::voided;
    fields.voidReason = trimmedReason;
    fields.voidedBy = voidedBy;
    fields.voidedAt = at;
    return Ticket(std::move(fields));
}

Ticket Ticket::withPendingFrom(const Ticket& other) const {
    Ticket merged = *this;
    for (const TicketItem& item : other.items()) {
        // Compares by id against merged, whatever the status of the own line: one already sent
        // here is not added again as pending, and an id repeated in other goes in once. Because
        // only addItem checks the status, a closed ticket is returned unchanged when nothing is
        // missing and throws otherwise.
        const bool missing = std::none_of(merged.m.items.cbegin(), merged.m.items.cend(),
                                          [&item](const TicketItem& own) { return own.id() == item.id(); });
        if (item.status() == ItemStatus::pending && missing) {
            merged = merged.addItem(item);
        }
    }
    return merged;
}

TicketItem TicketItem::fromProduct(const Product& product, const QString& id, const QString& addedBy,
                                   const std::optional<Money>& typedPrice, int quantity,
                                   const OptionSelections& selections, const std::optional<QString>& note) {
    if (!product.isSellable()) {
        throw ProductNotSellableException(product.name());
    }
    if (quantity < 1) {
        throw InvalidArgumentError(QStringLiteral("Debe ser mayor que cero"), QStringLiteral("quantity"),
                                   QString::number(quantity));
    }
    // For a product with a fixed price, typedPrice is ignored. For an open price, the dereference
    // of typedPrice further down relies on validate reporting a missing one.
    if (product.openPrice()) {
        if (const auto problem = OpenPrice::validate(typedPrice)) {
            throw InvalidArgumentError(*problem, QStringLiteral("price"),
                                       typedPrice ? typedPrice->toInput() : QString());
        }
    }
    // The next loop walks the product's own modifiers, so without this check a selection for a
    // foreign modifier would be dropped silently.
    for (auto it = selections.cbegin(); it != selections.cend(); ++it) {
        const bool known = std::any_of(product.modifiers().cbegin(), product.modifiers().cend(),
                                       [&it](const Modifier& modifier) { return modifier.id() == it.key(); });
        if (!known) {
            throw ModifierSelectionException(QStringLiteral("Modificador desconocido para ") +
                                             product.name());
        }
    }

    QList<SelectedOption> chosen;
    for (const Modifier& modifier : product.modifiers()) {
        // A modifier nobody chose for yields an empty list, so validate sees it as well. Walking
        // the modifiers, not the unordered hash, puts the chosen options in the product's order.
        const QStringList optionIds = selections.value(modifier.id());
        if (const auto problem = modifier.validate(optionIds)) {
            throw ModifierSelectionException(*problem);
        }
        for (const QString& optionId : optionIds) {
            const ModifierOption& option = modifier.option(optionId);
            // Stock matters only for options that track it; the others are accepted whatever their
            // stockQty.
            if (option.trackStock() && option.stockQty() < 1) {
                throw ModifierSelectionException(option.name() + QStringLiteral(" está agotado"));
            }
            chosen.append(SelectedOption(modifier.id(), modifier.name(), option.id(), option.name(),
                                         option.extraPrice()));
        }
    }

    std::optional<QString> cleanNote;
    if (note && !note->trimmed().isEmpty()) {
        cleanNote = note->trimmed();
    }
    // Name, price and options are copied from the product now, so the line no longer depends on
    // it.
    return TicketItem({.id = id,
                       .productId = product.id(),
                       .name = product.name(),
                       .unitPrice = product.openPrice() ? *typedPrice : product.price(),
                       .quantity = quantity,
                       .selections = chosen,
                       .note = cleanNote,
                       .status = ItemStatus::pending,
                       .addedBy = addedBy});
}

} // namespace tepali
