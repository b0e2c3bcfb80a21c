/*
 * Decides whether a manual stock change or a larger order is acceptable, and works out how much
 * stock an event moves. The two checks return the Spanish message to show, or none when nothing
 * stands in the way, and they stop at the first problem found. StockDelta::of picks the event's
 * lines through LinesOf and sums their units per product and per option. Nothing here writes
 * stock; the results are plain values.
 */
#include "tepali_core/events/stock.h"

#include <algorithm>
#include <utility>

namespace tepali {
namespace {

// Stock below zero is worded as 0, so -2 reads "Solo quedan 0 de ...".
QString onlyLeft(qint64 stock, const QString& name) {
    return QStringLiteral("Solo quedan ") + QString::number(std::max<qint64>(stock, 0)) +
           QStringLiteral(" de ") + name;
}

bool hasOption(const TicketItem& line, const QString& optionId) {
    return std::any_of(line.selections().cbegin(), line.selections().cend(),
                       [&optionId](const SelectedOption& option) { return option.optionId() == optionId; });
}

// Adds to the entry with the same id or appends a new one, which keeps the list in order of first
// appearance. The search is linear.
void addUnits(QList<StockCount>& counts, const QString& id, qint64 units) {
    for (StockCount& count : counts) {
        if (count.id == id) {
            count.units += units;
            return;
        }
    }
    counts.append({id, units});
}

/// The lines whose stock an event moves.
struct LinesOf {
    QList<TicketItem> operator()(const TicketSaved& saved) const { return saved.sentItems(); }
    QList<TicketItem> operator()(const SaleClosed& closed) const { return closed.sentItems(); }
    QList<TicketItem> operator()(const ItemVoided& voided) const { return {voided.item()}; }
    QList<TicketItem> operator()(const TicketVoided& voided) const { return voided.voidedItems(); }
    // The exact overloads win over this generic one, so an event type without its own overload
    // compiles and moves no stock.
    QList<TicketItem> operator()(const auto&) const { return {}; }
};

} // namespace

StockChange::StockChange(StockTarget target, QString id, QString name, StockMode mode, qint64 quantity,
                         QString note)
    : m_target(target)
    , m_id(std::move(id))
    , m_name(std::move(name))
    , m_mode(mode)
    , m_quantity(quantity)
    , m_note(std::move(note)) {}

std::optional<QString> StockChange::cleanNote() const {
    const QString trimmed = m_note.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

std::optional<QString> StockChange::problem(std::optional<qint64> current, bool tracked) const {
    if (!tracked) {
        return QStringLiteral("Activa «Controlar stock» en ") + m_name +
               QStringLiteral(" antes de cambiar su stock");
    }
    // Counts code points of the trimmed note, so an emoji stored as two UTF-16 units counts once
    // and surrounding spaces do not count.
    if (cleanNote().value_or(QString()).toUcs4().size() > maxNoteLength) {
        return QStringLiteral("La nota puede tener hasta 100 letras");
    }
    if (m_mode == StockMode::setTo && (m_quantity < 0 || m_quantity > maxStock)) {
        return QStringLiteral("El stock va de 0 a 100 000");
    }
    if (m_mode == StockMode::add) {
        // Bounding the quantity first means the sum below adds at most 100 000 to the current
        // stock.
        if (m_quantity == 0 || m_quantity > maxStock || m_quantity < -maxStock) {
            return QStringLiteral("Escribe cuánto agregar (o restar)");
        }
        // Only the upper limit is tested, and only when the stock is known: adding 10 to 99 995 is
        // refused, while taking 100 000 from 5 passes.
        if (current && *current + m_quantity > maxStock) {
            return QStringLiteral("El stock va hasta 100 000");
        }
    }
    return std::nullopt;
}

std::optional<QString> StockRules::check(const Product& product, const QList<TicketItem>& items,
                                         const std::optional<QString>& exceptItemId,
                                         const QStringList& optionIds, qint64 quantity) {
    QList<TicketItem> pending;
    for (const TicketItem& line : items) {
        // With no exceptItemId this comparison holds for every line. When a line is re-edited,
        // `quantity` is its whole new amount, so its old amount must stay out of the sum.
        if (line.status() == ItemStatus::pending && line.id() != exceptItemId) {
            pending.append(line);
        }
    }
    if (product.trackStock()) {
        qint64 used = 0;
        for (const TicketItem& line : pending) {
            used += line.productId() == product.id() ? line.quantity() : 0;
        }
        // With 3 in stock and 2 pending, 1 more fits and 2 more do not. The message gives the
        // whole stock, 3, not the 1 still free.
        if (product.stockQty() < quantity + used) {
            return onlyLeft(product.stockQty(), product.name());
        }
    }
    QStringList checked;
    for (const QString& optionId : optionIds) {
        if (checked.contains(optionId)) {
            continue;
        }
        checked.append(optionId);
        const auto option = product.findOption(optionId);
        if (!option || !option->trackStock()) {
            continue;
        }
        qint64 used = 0;
        for (const TicketItem& line : pending) {
            // `pending` is not filtered by product here, because an option's stock is shared by
            // all the products that offer it.
            used += hasOption(line, optionId) ? line.quantity() : 0;
        }
        if (option->stockQty() < quantity + used) {
            return onlyLeft(option->stockQty(), option->name());
        }
    }
    return std::nullopt;
}

StockDelta::StockDelta(QList<StockCount> products, QList<StockCount> options)
    : m_products(std::move(products))
    , m_options(std::move(options)) {}

StockDelta StockDelta::of(const PosEvent& event) {
    const bool givesBack =
        std::holds_alternative<ItemVoided>(event) || std::holds_alternative<TicketVoided>(event);
    const qint64 sign = givesBack ? 1 : -1;

    QList<StockCount> products;
    QList<StockCount> options;
    for (const TicketItem& line : std::visit(LinesOf{}, event)) {
        addUnits(products, line.productId(), sign * line.quantity());
        QStringList seen;
        for (const SelectedOption& option : line.selections()) {
            // An option picked twice on one line moves the line's quantity once, matching how
            // check() counts it.
            if (!seen.contains(option.optionId())) {
                seen.append(option.optionId());
                addUnits(options, option.optionId(), sign * line.quantity());
            }
        }
    }
    return StockDelta(std::move(products), std::move(options));
}

} // namespace tepali
