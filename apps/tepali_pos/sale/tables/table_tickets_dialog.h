#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class PosBusiness;
class PosTickets;

/// A ticket the chooser offers, with the name of the device that opened it.
struct TableTicketOption {
    Ticket ticket;
    QString deviceName;
};

/// Chooses one of the open tickets of a table that two devices opened without internet ("Mesa 3
/// tiene 2 cuentas"): one option per ticket ("cuenta-<id>") reading its order number, total and
/// the device that opened it. It answers the chosen ticket, or nothing when dismissed.
class TableTicketsDialog : public PosDialog {
    Q_OBJECT
public:
    /// `tableName`: the table the tickets share.
    TableTicketsDialog(QWidget* context, const QString& tableName, const QList<TableTicketOption>& options);

    /// "Pedido A-3 · S/ 42.00 · Equipo de demostración"; "—" for a ticket without order number.
    static QString optionText(const TableTicketOption& option);

    const std::optional<Ticket>& outcome() const { return m_outcome; }

private:
    std::optional<Ticket> m_outcome;
};

/// Opens the chooser of the table's `tickets`, in the order given, and answers the chosen one, or
/// nothing when dismissed. `business` names the devices and `ticketsModel` the table.
QCoro::Task<std::optional<Ticket>> chooseTableTicket(QWidget* context, const PosBusiness& business,
                                                     const PosTickets& ticketsModel, QString tableId,
                                                     QList<Ticket> tickets);

} // namespace tepali
