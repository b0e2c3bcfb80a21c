#include "apps/tepali_pos/sale/tables/table_tickets_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

QString TableTicketsDialog::optionText(const TableTicketOption& option) {
    const Ticket& ticket = option.ticket;
    return QStringLiteral("Pedido ") + ticket.orderNumber().value_or(QStringLiteral("—")) +
           QStringLiteral(" · ") + ticket.total().format() + QStringLiteral(" · ") + option.deviceName;
}

TableTicketsDialog::TableTicketsDialog(QWidget* context, const QString& tableName,
                                       const QList<TableTicketOption>& options)
    : PosDialog(context, {}) {
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(tableName + QStringLiteral(" tiene ") + QString::number(options.size()) +
                                  QStringLiteral(" cuentas"),
                              theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(
        label(QStringLiteral("Se abrió en dos equipos sin internet. Revisa cada una: cobra la "
                             "correcta y anula la que sobra."),
              mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::l);
    for (const TableTicketOption& choice : options) {
        const Ticket& ticket = choice.ticket;
        QPushButton* option =
            button(optionText(choice), QStringLiteral("cuenta-") + ticket.id(), ButtonVariant::outlined);
        option->setMinimumHeight(48);
        connect(option, &QPushButton::clicked, this, [this, ticket] {
            m_outcome = ticket;
            accept();
        });
        column()->addWidget(option);
        column()->addSpacing(Space::s);
    }
    column()->addSpacing(Space::s);
    column()->addWidget(new ButtonRow({cancelButton()}));
}

QCoro::Task<std::optional<Ticket>> chooseTableTicket(QWidget* context, const PosBusiness& business,
                                                     const PosTickets& ticketsModel, QString tableId,
                                                     QList<Ticket> tickets) {
    QList<TableTicketOption> options;
    for (const Ticket& ticket : std::as_const(tickets)) {
        options.append({ticket, business.deviceNameOf(ticket.deviceId())});
    }
    auto* dialog = new TableTicketsDialog(context, ticketsModel.tableName(tableId), options);
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
