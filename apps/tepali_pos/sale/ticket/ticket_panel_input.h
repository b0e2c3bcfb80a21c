#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class TicketBumpSignal;

/// What a bottom button of the ticket panel asks for; the sale screen decides how.
enum class TicketActionKind { preBill, charge, saveToTable };

/// A bottom button of the ticket panel.
struct TicketAction {
    QString label;
    TicketActionKind kind;
    /// Drawn as the main button; the others are outlined.
    bool primary = false;
    /// Shown disabled when false.
    bool enabled = true;
};

/// The marks of the panel's overflow menu.
enum class TicketMenuIcon { swap, link, print, block };

/// What an entry of the panel's overflow menu asks for.
enum class TicketMenuKind { moveTables, joinTables, reprintKitchen, voidTicket };

/// An entry of the panel's overflow menu ("Más acciones de la cuenta").
struct TicketMenuAction {
    QString label;
    TicketMenuIcon icon;
    TicketMenuKind kind;
    /// Drawn in the warning red.
    bool destructive = false;
};

/// Everything the ticket panel shows and which of its controls it offers, filled by the sale screen
/// on each change.
struct TicketPanelInput {
    Ticket ticket{Ticket::Fields{}};
    QList<TicketAction> actions{};
    /// The tables' names joined with " + "; none without tables.
    std::optional<QString> tablesLabel{};
    /// Grey note under the total.
    std::optional<QString> hint{};
    /// "Salir de la mesa" is offered.
    bool closable = false;
    /// A sent line offers its void.
    bool voidable = false;
    QList<TicketMenuAction> menuActions{};
    /// Amber banner: the read-only reason or the review warning.
    std::optional<QString> notice{};
    std::optional<KitchenStatus> kitchenStatus{};
    /// A saved table is being opened: a thin running bar stands under the header.
    bool opening = false;
    /// The take-away name control, with its change and removal, is offered.
    bool namesCustomer = false;
    /// The key put on the total, where the add-to-ticket flight lands.
    std::optional<QString> totalKey{};
    /// Pulses the total; none in the narrow ticket sheet.
    TicketBumpSignal* bumpSignal = nullptr;
};

} // namespace tepali
