#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "tepali_core/base/money.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// What the dish options sheet is opened with.
struct ModifierSheetInput {
    Product product;
    /// The first line given back: a new id, or the edited line's id.
    QString lineId;
    /// The source of the ids of further lines.
    std::function<QString()> newId;
    /// The pending line being edited.
    std::optional<TicketItem> editing;
    /// Put on the lines as the worker who added them.
    QString workerId;
    /// The price typed for an open-price product.
    std::optional<Money> openPrice;
    /// The ticket's lines when the sheet opened, for the stock check.
    QList<TicketItem> ticketItems;
    std::optional<QString> photo;
};

/// The choices of the dish options sheet: one set of options per plate, the quantity, the note,
/// and the lines they make. It runs on the interface thread and calls no model operation; the sheet
/// shows it through its parts after every operation.
class ModifierSheetState {
public:
    /// Identical plates merged: one plate's choices and how many plates carry them.
    struct PlateGroup {
        OptionSelections choices;
        int count = 0;
    };

    /// Starts with one empty plate, or with the edited line's choices that still exist.
    explicit ModifierSheetState(ModifierSheetInput input);

    const ModifierSheetInput& input() const { return m_input; }
    const Product& product() const { return m_input.product; }
    bool editing() const { return m_input.editing.has_value(); }

    const QList<OptionSelections>& plates() const { return m_plates; }
    int currentPlate() const { return m_currentPlate; }
    bool split() const { return m_split; }
    const QString& note() const { return m_note; }
    void setNote(const QString& note) { m_note = note; }
    int quantity() const { return m_quantity; }
    const std::optional<QString>& error() const { return m_error; }
    const QSet<QString>& flagged() const { return m_flagged; }
    bool showMissing() const { return m_showMissing; }
    bool closing() const { return m_closing; }

    /// 1 for a required modifier whose minimum is below 1, else its minimum.
    static int effectiveMin(const Modifier& modifier);
    /// 1 for single choice, else the maximum (none: no limit).
    static std::optional<int> effectiveMax(const Modifier& modifier);
    static bool soldOut(const ModifierOption& option);
    /// The rule line of a group ("Elige 1", "Elige hasta 3", …).
    static QString ruleText(const Modifier& modifier);

    /// Chooses or unchooses `option` of `modifier` on the shown plate; false when the tap is ignored.
    bool toggle(const Modifier& modifier, const ModifierOption& option);
    void setQuantity(int quantity);
    void setSplit(bool on);
    void showPlate(int index);
    /// The lines to hand back when every plate is complete and the lines can be built; otherwise
    /// none, with the first incomplete plate shown and flagged, or the error set.
    std::optional<QList<TicketItem>> submit();
    /// The empty list that removes the edited line; none once the sheet is closing.
    std::optional<QList<TicketItem>> remove();

    QList<PlateGroup> groups() const;
    Money unitTotalOf(const OptionSelections& choices) const;
    Money total() const;
    QString buttonLabel() const;
    bool canSplit() const;
    /// The ids of the modifiers whose rules these choices break, in catalogue order.
    QStringList missingOf(const OptionSelections& choices) const;
    /// The missing-choice text of a group on the shown plate.
    QString missingText(const Modifier& modifier) const;
    /// The shown plate's chosen option ids of the modifier.
    QStringList selected(const QString& modifierId) const;
    /// The names of the chosen options in catalogue order, joined; "Sin opciones" for none.
    QString namesOf(const OptionSelections& choices) const;

private:
    void refreshFlags();
    std::optional<QList<TicketItem>> buildItems();
    /// The plate's choices in catalogue order, as the grouping compares them.
    QString signatureOf(const OptionSelections& choices) const;

    ModifierSheetInput m_input;
    QList<OptionSelections> m_plates{OptionSelections{}};
    int m_currentPlate = 0;
    bool m_split = false;
    QString m_note;
    int m_quantity = 1;
    std::optional<QString> m_error;
    QSet<QString> m_flagged;
    bool m_showMissing = false;
    bool m_closing = false;
};

} // namespace tepali
