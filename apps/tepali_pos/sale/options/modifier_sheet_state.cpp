/*
 * Keeps what is chosen in the options sheet of one product (plates, quantity, note, flags, error
 * text) and turns it into ticket lines. While the plates are not split, one entry of m_plates
 * stands for the whole quantity; once split, the list has one entry per dish, and m_currentPlate
 * tells which one toggle() changes and selected() reads. submit() first looks for an incomplete
 * plate, then has equal plates grouped and one line built for each group. Nothing here announces a
 * change, so the caller has to show the state again after each call.
 */
#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"

#include <algorithm>

#include "tepali_core/base/errors.h"
#include "tepali_core/events/stock.h"

namespace tepali {

namespace {

// Answers null for an id the product does not have, which the constructor takes as a choice to
// leave out.
const Modifier* modifierById(const Product& product, const QString& id) {
    for (const Modifier& modifier : product.modifiers()) {
        if (modifier.id() == id) {
            return &modifier;
        }
    }
    return nullptr;
}

bool hasOption(const Modifier& modifier, const QString& optionId) {
    return std::any_of(modifier.options().cbegin(), modifier.options().cend(),
                       [&optionId](const ModifierOption& option) { return option.id() == optionId; });
}

} // namespace

// For an edited line, its choices go into the first plate, so m_plates must already hold an entry
// here. The line starts unsplit, since all its units share the same choices.
ModifierSheetState::ModifierSheetState(ModifierSheetInput input)
    : m_input(std::move(input)) {
    if (!m_input.editing) {
        return;
    }
    const TicketItem& line = *m_input.editing;
    m_quantity = std::max(1, line.quantity());
    m_note = line.note().value_or(QString());
    OptionSelections& first = m_plates.first();
    for (const SelectedOption& chosen : line.selections()) {
        // A stored choice whose modifier or option is not in the product is left out, so it is
        // neither priced nor written back on saving.
        const Modifier* modifier = modifierById(product(), chosen.modifierId());
        if (modifier == nullptr || !hasOption(*modifier, chosen.optionId())) {
            continue;
        }
        QStringList& ids = first[modifier->id()];
        if (!ids.contains(chosen.optionId())) {
            ids.append(chosen.optionId());
        }
    }
}

// A required group with a minimum of 0 asks for 1; a minimum of 3 stays 3, required or not.
int ModifierSheetState::effectiveMin(const Modifier& modifier) {
    return modifier.required() && modifier.min() < 1 ? 1 : modifier.min();
}

// A single-choice group has a maximum of 1 whatever its max() says. For the others, no value means
// no limit.
std::optional<int> ModifierSheetState::effectiveMax(const Modifier& modifier) {
    return modifier.selectionType() == SelectionType::single ? std::optional(1) : modifier.max();
}

bool ModifierSheetState::soldOut(const ModifierOption& option) {
    return option.trackStock() && option.stockQty() < 1;
}

// With minimum 1 and maximum 3 this gives "Elige de 1 a 3", with 2 and 2 "Elige 2", and with 0 and
// 3 "Elige hasta 3".
QString ModifierSheetState::ruleText(const Modifier& modifier) {
    const int minimum = effectiveMin(modifier);
    const std::optional<int> maximum = effectiveMax(modifier);
    if (!maximum) {
        return minimum > 0 ? QStringLiteral("Elige al menos %1").arg(minimum)
                           : QStringLiteral("Elige los que quieras");
    }
    if (minimum > 0) {
        return minimum < *maximum ? QStringLiteral("Elige de %1 a %2").arg(minimum).arg(*maximum)
                                  : QStringLiteral("Elige %1").arg(*maximum);
    }
    return *maximum == 1 ? QStringLiteral("Elige 1") : QStringLiteral("Elige hasta %1").arg(*maximum);
}

// Answers whether the choice changed; on false the state is untouched, including the error and the
// flags.
bool ModifierSheetState::toggle(const Modifier& modifier, const ModifierOption& option) {
    OptionSelections& plate = m_plates[m_currentPlate];
    QStringList ids = plate.value(modifier.id());
    const bool chosen = ids.contains(option.id());
    // Sold out only stops an option from being added: one already chosen can still be taken off.
    if (soldOut(option) && !chosen) {
        return false;
    }
    if (modifier.selectionType() == SelectionType::single) {
        // A single choice that must be made cannot be emptied by tapping it again, only replaced
        // by another option. An optional one is cleared by the second tap.
        if (chosen && effectiveMin(modifier) >= 1) {
            return false;
        }
        ids = chosen ? QStringList{} : QStringList{option.id()};
    } else if (chosen) {
        ids.removeAll(option.id());
    } else {
        const std::optional<int> maximum = effectiveMax(modifier);
        // At the maximum a further option is refused rather than taking the place of an earlier
        // one: with a maximum of 2 and two chosen, the third tap changes nothing.
        if (maximum && ids.size() >= *maximum) {
            return false;
        }
        ids.append(option.id());
    }
    // An emptied group loses its key, so it looks the same as one never touched.
    if (ids.isEmpty()) {
        plate.remove(modifier.id());
    } else {
        plate.insert(modifier.id(), ids);
    }
    m_error.reset();
    // validate() answers a value when it refuses the choice. A tap can therefore lift this group's
    // flag but never set one.
    if (!modifier.validate(ids)) {
        m_flagged.remove(modifier.id());
    }
    return true;
}

// Unsplit, only the number changes. Split, the list follows it: plates A, B raised to 4 become A,
// B, B, B, and lowering drops plates from the end.
void ModifierSheetState::setQuantity(int quantity) {
    m_quantity = std::max(1, quantity);
    m_error.reset();
    if (!m_split) {
        return;
    }
    while (m_plates.size() > m_quantity) {
        m_plates.removeLast();
    }
    while (m_plates.size() < m_quantity) {
        m_plates.append(m_plates.last());
    }
    // The shown plate may have been among those dropped; the index moves to the last one left.
    if (m_currentPlate >= m_plates.size()) {
        m_currentPlate = static_cast<int>(m_plates.size()) - 1;
    }
    // One dish cannot be split, so the state goes back to a single entry, the first plate's
    // choices.
    if (m_quantity < 2) {
        m_split = false;
        m_plates = {m_plates.first()};
        m_currentPlate = 0;
    }
    refreshFlags();
}

// Splitting 3 dishes gives three copies of the shown plate. Joining keeps only the shown plate's
// choices for all the dishes; those of the others are lost.
void ModifierSheetState::setSplit(bool on) {
    if (on == m_split || (on && !canSplit())) {
        return;
    }
    // Copied before m_plates is replaced, and looked up before the index goes back to 0.
    const OptionSelections shown = m_plates.value(m_currentPlate);
    m_plates = on ? QList<OptionSelections>(m_quantity, shown) : QList<OptionSelections>{shown};
    m_currentPlate = 0;
    m_split = on;
    m_error.reset();
    refreshFlags();
}

void ModifierSheetState::showPlate(int index) {
    if (index == m_currentPlate || index < 0 || index >= m_plates.size()) {
        return;
    }
    m_currentPlate = index;
    m_error.reset();
    refreshFlags();
}

// Stops at the first incomplete plate and makes it the shown one, with its groups flagged. When
// the lines cannot be built, m_error says why and m_closing stays false, so it can be tried again;
// after a success further calls answer none.
std::optional<QList<TicketItem>> ModifierSheetState::submit() {
    if (m_closing) {
        return std::nullopt;
    }
    for (int i = 0; i < m_plates.size(); ++i) {
        const QStringList missing = missingOf(m_plates[i]);
        if (!missing.isEmpty()) {
            // Stays on after the first failed try, so refreshFlags() then flags the gaps of
            // whichever plate is shown.
            m_showMissing = true;
            m_currentPlate = i;
            m_flagged = QSet<QString>(missing.cbegin(), missing.cend());
            m_error.reset();
            return std::nullopt;
        }
    }
    std::optional<QList<TicketItem>> lines = buildItems();
    if (lines) {
        m_closing = true;
    }
    return lines;
}

std::optional<QList<TicketItem>> ModifierSheetState::remove() {
    if (m_closing || !editing()) {
        return std::nullopt;
    }
    m_closing = true;
    // An empty list is a result, to remove the line, and differs from none, which means that
    // nothing was done.
    return QList<TicketItem>{};
}

// Goes in the product's order, not the order of the taps: options a and b of group g give
// "g/a|g/b" whichever was chosen first, so such plates count as equal.
QString ModifierSheetState::signatureOf(const OptionSelections& choices) const {
    QStringList parts;
    for (const Modifier& modifier : product().modifiers()) {
        const QStringList ids = choices.value(modifier.id());
        for (const ModifierOption& option : modifier.options()) {
            if (ids.contains(option.id())) {
                parts.append(modifier.id() + QLatin1Char('/') + option.id());
            }
        }
    }
    return parts.join(QLatin1Char('|'));
}

// Groups come in the order their first plate appears: plates A, B, A give A twice and B once.
QList<ModifierSheetState::PlateGroup> ModifierSheetState::groups() const {
    if (!m_split) {
        return {PlateGroup{m_plates.first(), m_quantity}};
    }
    QList<PlateGroup> groups;
    QStringList signatures;
    for (const OptionSelections& plate : m_plates) {
        const QString signature = signatureOf(plate);
        const qsizetype at = signatures.indexOf(signature);
        if (at >= 0) {
            ++groups[at].count;
        } else {
            signatures.append(signature);
            groups.append(PlateGroup{plate, 1});
        }
    }
    return groups;
}

// An open price replaces the product's own price, and the extras are added on top of it.
Money ModifierSheetState::unitTotalOf(const OptionSelections& choices) const {
    Money total = m_input.openPrice.value_or(product().price());
    for (const Modifier& modifier : product().modifiers()) {
        for (const QString& id : choices.value(modifier.id())) {
            for (const ModifierOption& option : modifier.options()) {
                if (option.id() == id) {
                    total = total + option.extraPrice();
                    break;
                }
            }
        }
    }
    return total;
}

// With a price of 50 and three plates, one of them with an extra of 10, the groups add up to 50 ×
// 2 + 60 × 1 = 160.
Money ModifierSheetState::total() const {
    Money sum;
    for (const PlateGroup& group : groups()) {
        sum = sum + unitTotalOf(group.choices) * group.count;
    }
    return sum;
}

QString ModifierSheetState::buttonLabel() const {
    const QString amount = total().format();
    if (editing()) {
        return QStringLiteral("Guardar cambios · ") + amount;
    }
    if (m_quantity == 1) {
        return QStringLiteral("Agregar · ") + amount;
    }
    return QStringLiteral("Agregar %1 · ").arg(m_quantity) + amount;
}

bool ModifierSheetState::canSplit() const {
    return product().hasModifiers() && m_quantity > 1;
}

QStringList ModifierSheetState::missingOf(const OptionSelections& choices) const {
    QStringList missing;
    for (const Modifier& modifier : product().modifiers()) {
        if (modifier.validate(choices.value(modifier.id()))) {
            missing.append(modifier.id());
        }
    }
    return missing;
}

// Speaks of the shown plate, as selected() does. The options left are counted first, because
// asking for more choices is no help when too few remain: with a minimum of 2 and one option not
// sold out, it says none are available.
QString ModifierSheetState::missingText(const Modifier& modifier) const {
    const int minimum = effectiveMin(modifier);
    const auto left = std::count_if(modifier.options().cbegin(), modifier.options().cend(),
                                    [](const ModifierOption& option) { return !soldOut(option); });
    if (left < minimum) {
        return QStringLiteral("No quedan opciones disponibles");
    }
    const QStringList ids = selected(modifier.id());
    if (ids.size() < minimum) {
        return minimum == 1 ? QStringLiteral("Elige 1 opción")
                            : QStringLiteral("Elige al menos %1 opciones").arg(minimum);
    }
    return modifier.validate(ids).value_or(QString());
}

// An unknown group or plate index gives an empty list, since value() falls back to a default.
QStringList ModifierSheetState::selected(const QString& modifierId) const {
    return m_plates.value(m_currentPlate).value(modifierId);
}

QString ModifierSheetState::namesOf(const OptionSelections& choices) const {
    QStringList names;
    for (const Modifier& modifier : product().modifiers()) {
        const QStringList ids = choices.value(modifier.id());
        for (const ModifierOption& option : modifier.options()) {
            if (ids.contains(option.id())) {
                names.append(option.name());
            }
        }
    }
    return names.isEmpty() ? QStringLiteral("Sin opciones") : names.join(QStringLiteral(", "));
}

// Until a submit has found something missing, no group is flagged, however incomplete the plate
// is.
void ModifierSheetState::refreshFlags() {
    m_flagged.clear();
    if (m_showMissing) {
        const QStringList missing = missingOf(m_plates.value(m_currentPlate));
        m_flagged = QSet<QString>(missing.cbegin(), missing.cend());
    }
}

// Gives all the lines or none: a problem in a later group discards those already built and leaves
// its text in m_error.
std::optional<QList<TicketItem>> ModifierSheetState::buildItems() {
    QList<TicketItem> others;
    const std::optional<QString> editedId =
        m_input.editing ? std::optional(m_input.editing->id()) : std::nullopt;
    for (const TicketItem& item : m_input.ticketItems) {
        // The edited line is left out of the ticket given to the stock check, or its old units
        // would be counted beside the new ones.
        if (!editedId || item.id() != *editedId) {
            others.append(item);
        }
    }
    const QString trimmedNote = m_note.trimmed();
    // A note of nothing but spaces becomes no note; otherwise each line built gets the same one.
    const std::optional<QString> note = trimmedNote.isEmpty() ? std::nullopt : std::optional(trimmedNote);
    QList<TicketItem> lines;
    try {
        const QList<PlateGroup> plateGroups = groups();
        for (int i = 0; i < plateGroups.size(); ++i) {
            const PlateGroup& group = plateGroups[i];
            // The first group takes the id given with the input; each further group needs a new
            // one, so that split plates become separate lines.
            const QString id = i == 0 ? m_input.lineId : m_input.newId();
            OptionSelections choices;
            QStringList optionIds;
            for (auto it = group.choices.cbegin(); it != group.choices.cend(); ++it) {
                if (!it.value().isEmpty()) {
                    choices.insert(it.key(), it.value());
                }
            }
            TicketItem line = TicketItem::fromProduct(product(), id, m_input.workerId, m_input.openPrice,
                                                      group.count, choices, note);
            for (const SelectedOption& option : line.selections()) {
                optionIds.append(option.optionId());
            }
            // The lines built so far join the rest of the ticket, so that the check for one group
            // of plates also sees what the earlier groups take.
            QList<TicketItem> counted = others + lines;
            if (const auto problem =
                    StockRules::check(product(), counted, std::nullopt, optionIds, group.count)) {
                m_error = *problem;
                return std::nullopt;
            }
            lines.append(line);
        }
    } catch (const ModifierSelectionException& error) {
        m_error = error.message();
        return std::nullopt;
    } catch (const ProductNotSellableException&) {
        m_error = product().name() + QStringLiteral(" está agotado o inactivo");
        return std::nullopt;
    }
    return lines;
}

} // namespace tepali
