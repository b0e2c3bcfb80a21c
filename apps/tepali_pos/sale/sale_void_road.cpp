/*
 * Carries out the two ways to cancel what was already sent to the kitchen: one line of a ticket,
 * or the whole account. Both run the same course: find the target, build a summary, ask for a
 * reason and an authorising worker, raise the busy flag, call the model, and turn its answer into
 * a `VoidOutcome`. They are coroutines that wait on dialogs and on the model, so the screen may be
 * destroyed in between; it is held in a `QPointer` and checked again after these waits. A road
 * that is cancelled or loses its screen ends with a default outcome, which keeps the ticket and
 * carries no message.
 */
#include "apps/tepali_pos/sale/sale_void_road.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include <QPointer>
#include <QStringList>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"

namespace tepali {

namespace {

/// The reason given and the worker who authorised the void.
struct Authorised {
    QString reason;
    PosWorker authoriser;
};

/// Asks the reason through `dialog`, then a worker who may void for `actionText`; none when either
/// was cancelled or the screen went meanwhile.
QCoro::Task<std::optional<Authorised>> reasonAndAuthoriser(QPointer<QWidget> screen, PosData* data,
                                                           VoidReasonDialog* dialog, QString actionText,
                                                           PosWorker worker) {
    auto asking = awaitDialog(dialog);
    const std::optional<QString> reason = co_await std::move(asking);
    // The dialog may have been open for a long time, so the screen is checked here before it is
    // handed on to the authorisation step.
    if (!reason || !screen) {
        co_return std::nullopt;
    }
    auto authorising = requestAuthorization(screen, std::move(actionText), data->business(), data->signIn(),
                                            Permission::ordersVoid, std::move(worker));
    const std::optional<PosWorker> authoriser = co_await std::move(authorising);
    if (!authoriser || !screen) {
        co_return std::nullopt;
    }
    const Authorised authorised{*reason, *authoriser};
    co_return authorised;
}

/// The model's answer, or its refusal worded for the screen.
template <typename T> QCoro::Task<std::variant<T, QString>> answerOrRefusal(QCoro::Task<T> call) {
    // Whatever the call throws comes back as the `QString` alternative, so the roads need no try
    // block of their own. They tell the two alternatives apart by type, so `T` must not itself be
    // `QString`.
    std::exception_ptr refusal;
    try {
        T answer = co_await std::move(call);
        co_return answer;
    } catch (...) {
        refusal = std::current_exception();
    }
    co_return describePosError(refusal);
}

/// Who allowed it, when another worker than the one signed in.
QString authorisedBy(const PosWorker& authoriser, const PosWorker& worker) {
    // Compares ids rather than names. A worker who voids on their own authority adds nothing to
    // the message; a waiter helped by Nora adds " · Autorizó Nora".
    return authoriser.id() == worker.id() ? QString() : QStringLiteral(" · Autorizó ") + authoriser.name();
}

// Keeps the ticket like a cancelled road does, but with a message, so that the screen tells the
// worker why nothing changed.
VoidOutcome refused(QString message) {
    return VoidOutcome{VoidOutcome::Next::keep, std::nullopt, std::move(message)};
}

} // namespace

// The ticket, id, worker and hooks are taken by value and so live in the coroutine across its
// waits. `data` is held by reference and has to outlive the road.
QCoro::Task<VoidOutcome> voidTicketLine(QWidget* screenWidget, PosData& data, Ticket ticket, QString itemId,
                                        PosWorker worker, VoidRoadHooks hooks) {
    const QPointer<QWidget> screen(screenWidget);
    const QList<TicketItem>& items = ticket.items();
    const auto found = std::find_if(items.cbegin(), items.cend(),
                                    [&itemId](const TicketItem& item) { return item.id() == itemId; });
    if (found == items.cend() || !screen) {
        co_return VoidOutcome{};
    }
    // The line as it was before the void; the closing message takes its name from here, not from
    // the model's answer.
    const TicketItem line = *found;
    // The amount is the unit total times the quantity: one unit at S/ 14.00 shows S/ 14.00, three
    // would show S/ 42.00.
    QList<VoidReasonDialog::SummaryRow> summary{
        {QStringLiteral("Producto"), QString::number(line.quantity()) + QStringLiteral(" × ") + line.name()},
        {QStringLiteral("Monto"), (line.unitTotal() * line.quantity()).format()},
    };
    // The table and order rows are left out when the ticket has none, rather than shown empty.
    if (!ticket.tableIds().isEmpty()) {
        summary.append({QStringLiteral("Mesa"), data.tickets().tablesLabel(ticket.tableIds())});
    }
    if (ticket.orderNumber()) {
        summary.append({QStringLiteral("Pedido"), *ticket.orderNumber()});
    }
    const QString note = hooks.kitchenScreen
                             ? QStringLiteral("Ya se envió a cocina: Velkora lo mostrará tachado.")
                             : QStringLiteral("Ya se envió a cocina: avisa a cocina que se anuló.");
    auto* dialog = new VoidReasonDialog(
        screen, QStringLiteral("Anular producto"), QStringLiteral("Anular producto"),
        {QStringLiteral("Error al tomar el pedido"), QStringLiteral("El cliente lo canceló"),
         QStringLiteral("Demora en cocina"), QStringLiteral("Producto agotado")},
        summary, note);
    auto asking = reasonAndAuthoriser(screen, &data, dialog, QStringLiteral("anular productos"), worker);
    const std::optional<Authorised> authorised = co_await std::move(asking);
    if (!authorised || !screen) {
        co_return VoidOutcome{};
    }

    // Raised after both dialogs were answered, so a road cancelled at either one does not touch
    // the busy flag.
    hooks.setBusy(true);
    auto voiding = answerOrRefusal(
        data.tickets().voidItem(ticket, itemId, authorised->authoriser, worker, authorised->reason));
    const std::variant<std::optional<Ticket>, QString> answer = co_await std::move(voiding);
    // The hook belongs to the screen and must not be called once that is gone. The model may have
    // carried out the void all the same; the empty outcome only means that there is no screen left
    // to update.
    if (!screen) {
        co_return VoidOutcome{};
    }
    hooks.setBusy(false);
    if (const QString* refusal = std::get_if<QString>(&answer)) {
        co_return refused(*refusal);
    }
    const QString suffix = authorisedBy(authorised->authoriser, worker);
    const std::optional<Ticket>& changed = std::get<std::optional<Ticket>>(answer);
    // An empty optional is a success, not a refusal: this line was the last one and the account
    // closed with it. With no ticket in the answer, the table label comes from the ticket passed
    // in.
    if (!changed) {
        const VoidOutcome emptied{VoidOutcome::Next::leave, std::nullopt,
                                  QStringLiteral("Cuenta anulada: no le quedan productos · ") +
                                      data.tickets().tablesLabel(ticket.tableIds()) +
                                      QStringLiteral(" quedó libre") + suffix};
        co_return emptied;
    }
    // The model's version replaces the ticket under edit, so that the screen continues from the
    // state that includes the void.
    const VoidOutcome voided{VoidOutcome::Next::replace, changed,
                             line.name() + QStringLiteral(" anulado") + suffix};
    co_return voided;
}

QCoro::Task<VoidOutcome> voidWholeTicket(QWidget* screenWidget, PosData& data, Ticket ticket,
                                         PosWorker worker, VoidRoadHooks hooks) {
    const QPointer<QWidget> screen(screenWidget);
    const QList<Ticket>& open = data.tickets().openTickets();
    // Looks the ticket up by id among the open ones, because the ticket under edit may differ from
    // its saved version or may not be held by the model at all.
    const auto found = std::find_if(open.cbegin(), open.cend(),
                                    [&ticket](const Ticket& each) { return each.id() == ticket.id(); });
    if (found == open.cend() || !screen) {
        co_return VoidOutcome{};
    }
    // A copy, so that it does not depend on the model's list of open tickets staying as it is.
    const Ticket saved = *found;
    QList<VoidReasonDialog::SummaryRow> summary;
    if (!ticket.tableIds().isEmpty()) {
        summary.append({QStringLiteral("Mesa"), data.tickets().tablesLabel(ticket.tableIds())});
    }
    if (ticket.orderNumber()) {
        summary.append({QStringLiteral("Pedido"), *ticket.orderNumber()});
    }
    // Both figures come from the saved version: with two sent products worth S/ 53.00 and a third
    // line still unsaved, the summary says 2 and S/ 53.00. The dropped line is mentioned in the
    // note instead.
    summary.append({QStringLiteral("Productos enviados"), QString::number(saved.itemCount())});
    summary.append({QStringLiteral("Total"), saved.total().format()});
    QStringList note{QStringLiteral("Se anulan todos los productos enviados y la mesa queda libre."),
                     hooks.kitchenScreen ? QStringLiteral("Velkora mostrará la comanda anulada.")
                                         : QStringLiteral("Avisa a cocina.")};
    if (ticket.hasPendingItems()) {
        note.append(QStringLiteral("Lo que aún no se guardó se descarta."));
    }
    auto* dialog =
        new VoidReasonDialog(screen, QStringLiteral("Anular cuenta"), QStringLiteral("Anular cuenta"),
                             {QStringLiteral("Se fueron sin pedir"), QStringLiteral("Error al abrir la mesa"),
                              QStringLiteral("Cuenta duplicada")},
                             summary, note.join(u' '));
    auto asking = reasonAndAuthoriser(screen, &data, dialog, QStringLiteral("anular cuentas"), worker);
    const std::optional<Authorised> authorised = co_await std::move(asking);
    if (!authorised || !screen) {
        co_return VoidOutcome{};
    }

    // The same order as for a single line: busy after the authorisation, then the screen check
    // before the hook is called again.
    hooks.setBusy(true);
    auto voiding = answerOrRefusal(
        data.tickets().voidTicket(ticket, authorised->authoriser, worker, authorised->reason));
    const std::variant<Ticket, QString> answer = co_await std::move(voiding);
    if (!screen) {
        co_return VoidOutcome{};
    }
    hooks.setBusy(false);
    if (const QString* refusal = std::get_if<QString>(&answer)) {
        co_return refused(*refusal);
    }
    // Unlike the void of a line, this answer holds a ticket whenever the call succeeds, so the
    // order number and the tables are read from the voided version.
    const Ticket& voided = std::get<Ticket>(answer);
    const VoidOutcome outcome{
        VoidOutcome::Next::leave, std::nullopt,
        QStringLiteral("Cuenta ") + voided.orderNumber().value_or(QString()) + QStringLiteral(" anulada · ") +
            data.tickets().tablesLabel(voided.tableIds()) + QStringLiteral(" quedó libre") +
            authorisedBy(authorised->authoriser, worker)};
    co_return outcome;
}

} // namespace tepali
