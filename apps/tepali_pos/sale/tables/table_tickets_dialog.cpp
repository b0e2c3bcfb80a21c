/*
 * Asks which of several bills of one table to go on with, and hands the answer back through a
 * coroutine. The coroutine pairs each ticket with the name of its device and looks up the table's
 * name, then builds the dialog and waits for it. The dialog lists one wrapping button per option,
 * in the order given; a tap stores that ticket as the outcome and accepts the dialog. Leaving by
 * the cancel button stores nothing, so the outcome stays empty.
 */
#include "apps/tepali_pos/sale/tables/table_tickets_dialog.h"

#include <algorithm>

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

/// A button whose words wrap inside it: as high as they need at its width, at least a finger's.
class WrappingButton : public QPushButton {
public:
    WrappingButton() {
        QSizePolicy policy = sizePolicy();
        // The policy carries the same answer as hasHeightForWidth() below, so code that reads only
        // the size policy also learns that the height depends on the width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Words that need less than a finger's height still get kTouchTarget, and longer ones grow
        // the button. Before the layout is installed there are no words to measure, so the result
        // is kTouchTarget alone.
        return std::max(kTouchTarget, layout() ? layout()->totalHeightForWidth(width) : 0);
    }
    QSize sizeHint() const override {
        // The button has no text of its own, so its natural width comes from the layout around the
        // label. The height is then asked for at that same width, to keep both halves of the hint
        // consistent.
        const int width = layout() ? layout()->totalSizeHint().width() : QPushButton::sizeHint().width();
        return {width, heightForWidth(width)};
    }
    // Leaves the column free to make the button narrower than its words; heightForWidth() then
    // makes up for it with more lines.
    QSize minimumSizeHint() const override { return {kTouchTarget, kTouchTarget}; }
};

} // namespace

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
        // The bill's words wrap inside the button on a phone rather than run past its edges, the
        // amount among them.
        auto* option = new WrappingButton;
        option->setObjectName(QStringLiteral("cuenta-") + ticket.id());
        // In a QDialog, Enter can press an auto-default button. Turning that off keeps the key
        // from choosing a bill.
        option->setAutoDefault(false);
        setButtonVariant(option, ButtonVariant::outlined);
        // The words live in a child label, so without this name the button itself would have
        // nothing to be read aloud.
        option->setAccessibleName(optionText(choice));
        QLabel* words = tepali::label(optionText(choice), TextRole::bodyStrong, Tone::neutral,
                                      QStringLiteral("texto-cuenta-") + ticket.id(), {.wrap = true});
        // The label covers most of the button; the mouse has to pass through it for the button to
        // receive the click.
        words->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inside = new QVBoxLayout(option);
        inside->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
        inside->addWidget(words);
        // The ticket is captured by value because `options` belongs to the caller and may be gone
        // by the time of the tap. The outcome is set before accept(), so whoever is told that the
        // dialog finished already finds it.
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
    // `tableId` and `tickets` are taken by value, so they live in the coroutine's frame. The
    // references to the models are read only here, before the wait begins.
    QList<TableTicketOption> options;
    for (const Ticket& ticket : std::as_const(tickets)) {
        options.append({ticket, business.deviceNameOf(ticket.deviceId())});
    }
    auto* dialog = new TableTicketsDialog(context, ticketsModel.tableName(tableId), options);
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
