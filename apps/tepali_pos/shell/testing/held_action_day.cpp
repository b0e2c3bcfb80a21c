/*
 * Stops one worker's action just before it is stored, switches the worker meanwhile and lets a
 * test see what comes of it. HeldStoreBackend suspends the action's `persist` on a signal that
 * `release` emits, and its `waiting` flag shows that the action has got that far. `startAndSwitch`
 * goes first and drives the screen up to the switch; `letGo` then frees the write, and signing in
 * again brings the sale screen back. `linesOf`, `kitchenAndAccount` and `kitchenDishes` turn the
 * outcome into strings to compare.
 */
#include "apps/tepali_pos/shell/testing/held_action_day.h"

#include <stdexcept>
#include <variant>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/testing/ticket_menu.h"
#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/events/events.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

void HeldStoreBackend::release() {
    // The flag falls before the signal, so an action that the resumed code starts at once is not
    // held in its turn.
    m_held = false;
    Q_EMIT m_gate.settled();
}

QCoro::Task<> HeldStoreBackend::persist(PosEvent event) {
    // Only these five kinds of event are held; others reach the demonstration's store even during
    // the hold.
    const bool action =
        std::holds_alternative<TicketSaved>(event) || std::holds_alternative<TicketTablesChanged>(event) ||
        std::holds_alternative<SaleClosed>(event) || std::holds_alternative<ItemVoided>(event) ||
        std::holds_alternative<TicketVoided>(event);
    if (action && m_held) {
        waiting = true;
        auto released = signalOf(&m_gate, &TaskSettled::settled);
        co_await std::move(released);
        // False means that the hold is over, not that the event is stored: the write starts only
        // below.
        waiting = false;
    }
    auto stored = DemoBackend::persist(std::move(event));
    co_await std::move(stored);
}

QCoro::Task<PrintResult> HeldStoreBackend::sendPaper(PrinterConfig /*printer*/, EscPosBuilder /*paper*/) {
    // No printer is needed: the paper is counted and reported as printed, so a test can check how
    // many were sent.
    ++papers;
    co_return PrintResult::printed(QStringLiteral("Caja"));
}

HeldActionDay::HeldActionDay(std::shared_ptr<FixedClock> clock, QrAlarm& alarm)
    : m_day(std::move(clock))
    , admin(*awaitTask(model().verifyPin(kNora)))
    , mesa1(chichaAndLimonada(model(), admin)) {
    // The cash is opened, and awaited, before the flow exists, so the screen starts with it open.
    awaitTask(model().cash().openCash(Money(5000), admin));
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PosFlow(model(), alarm));
    host.resize(1280, 800);
    // Messages are noted as they appear, so `told` keeps those that have gone again by the time a
    // test looks. The cast to QLabel holds only while both object names belong to labels.
    // Returning false lets the event go on to its widget.
    m_messages.filterEvents([this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Show &&
            (watched->objectName() == QStringLiteral("mensaje-flotante-texto") ||
             watched->objectName() == QStringLiteral("error-pedidos-qr"))) {
            told.append(static_cast<QLabel*>(watched)->text());
        }
        return false;
    });
}

HeldActionDay::~HeldActionDay() {
    // An action still suspended in `persist` is resumed and given time to move on while the back
    // end it uses is alive.
    backend().release();
    (void)WidgetDriver::waitUntil([this] { return !backend().waiting; });
}

void HeldActionDay::startAndSwitch(HeldAction action, const QStringList& pendingFirst) {
    if (action == HeldAction::chargeTakeAway) {
        // The take-away ticket stays unsaved, so charging it is its first write.
        mesa1 = mesa1.withMode(ServiceMode::takeAway);
    } else if (action != HeldAction::save || !pendingFirst.isEmpty()) {
        // A plain save also starts from an unsaved ticket. With `pendingFirst` the account is
        // saved beforehand, so the dishes added below are the only lines the held action has yet
        // to send.
        mesa1 = awaitTask(model().tickets().saveToTable(mesa1, admin));
    }
    for (const QString& productId : pendingFirst) {
        // Ids go on from the number of lines: after l-1 and l-2 the first added dish is l-3.
        mesa1 = mesa1.addItem(
            lineOf(model(), productId, QStringLiteral("l-%1").arg(mesa1.items().size() + 1), admin));
    }
    model().tickets().editor().setTicket(mesa1);
    host.show();
    QApplication::setActiveWindow(&host);
    typeDigits(&host, kNora);
    // The hold begins only after the awaited save above, which could not end if its event were
    // held with nobody to release it.
    backend().hold();
    switch (action) {
    case HeldAction::save:
        on.tap(QStringLiteral("guardar-en-mesa"));
        break;
    case HeldAction::move:
    case HeldAction::join:
        chooseInTicketMenu(on, action == HeldAction::move ? QStringLiteral("mover-mesa")
                                                          : QStringLiteral("unir-mesa"));
        // Moving and joining both aim at table t-2, as the ticket itself sits at t-1.
        on.tap(on.waitShown(QStringLiteral("mesa-t-2")));
        break;
    case HeldAction::charge:
    case HeldAction::chargeTakeAway:
        on.tap(action == HeldAction::charge ? QStringLiteral("cobrar")
                                            : QStringLiteral("continuar-con-el-pago"));
        ASSERT_TRUE(WidgetDriver::waitUntil([&] { return host.findChild<AdaptiveSheet*>() != nullptr; }));
        if (printAsked) {
            on.tap(on.waitShown(QStringLiteral("imprimir-recibo")));
        }
        // The sheet's "cobrar" lies over the panel's: the driver taps the one on top.
        on.tap(QStringLiteral("cobrar"));
        break;
    case HeldAction::voidLine:
        // l-2 is the limonada that `chichaAndLimonada` puts second.
        on.tap(QStringLiteral("anular-l-2"));
        on.tap(QStringLiteral("motivo-1"));
        on.tap(QStringLiteral("confirmar-anulacion"));
        break;
    case HeldAction::voidAccount:
        chooseInTicketMenu(on, QStringLiteral("anular-cuenta"));
        on.tap(on.waitShown(QStringLiteral("motivo-1")));
        on.tap(QStringLiteral("confirmar-anulacion"));
        break;
    }
    // The switch must wait until the action is suspended at the store; sooner, it could come
    // before the action had begun. A failed ASSERT leaves only this method, and the calling test
    // runs on.
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return backend().waiting; }));
    switchWorker();
}

void HeldActionDay::switchWorker() {
    on.tap(QStringLiteral("boton-trabajador"));
    // Waits until the screen is no longer a child of the host, which merely hiding it would not
    // achieve.
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return host.findChild<SaleScreen*>() == nullptr; }))
        << "the switch removed the sale screen";
}

void HeldActionDay::tapDish(const QString& productId) {
    const qsizetype before = model().tickets().editor().ticket()->items().size();
    on.tap(on.waitShown(QStringLiteral("producto-") + productId));
    // Expects one new line, so a dish that only raises the quantity of an existing line would time
    // out here. The editor must already hold a ticket.
    ASSERT_TRUE(WidgetDriver::waitUntil(
        [&] { return model().tickets().editor().ticket()->items().size() == before + 1; }));
}

void HeldActionDay::letGo() {
    backend().release();
    ASSERT_TRUE(WidgetDriver::waitUntil([&] { return !backend().waiting; }));
    // Lets events queued by the resumed action run before the test goes on.
    QApplication::processEvents();
}

SaleScreen* HeldActionDay::signInAgain(const QString& pin) {
    typeDigits(&host, pin);
    // The pointer is good until the next `switchWorker`, which waits for this screen to be gone.
    return &childOf<SaleScreen>(host);
}

SaleScreen* HeldActionDay::letGoAndSignIn() {
    letGo();
    return signInAgain();
}

void HeldActionDay::waitForTheQueue() {
    // The task does nothing itself; it is awaited for the sake of the work that `_serialized` runs
    // ahead of it.
    awaitTask(model()._serialized([]() -> QCoro::Task<> { co_return; }));
    WidgetDriver::settle();
}

QStringList HeldActionDay::linesOf(const Ticket& ticket) {
    QStringList lines;
    for (const TicketItem& item : ticket.items()) {
        QString line = item.productId() + QLatin1Char(' ') + codeOf(item.status());
        // A quantity of one is left out: two of p-chicha end in " x2", a single one ends with its
        // status code.
        if (item.quantity() != 1) {
            line += QStringLiteral(" x%1").arg(item.quantity());
        }
        lines.append(line);
    }
    return lines;
}

std::optional<Ticket> HeldActionDay::account() {
    // `mesa1` lends only its id, since the fixture's copy does not follow the model. An open
    // ticket is preferred to a closed sale, and an account found in neither gives nullopt.
    if (const std::optional<Ticket> open = model().tickets().openTicket(mesa1.id())) {
        return open;
    }
    for (const ClosedSale& sale : model().cash().sales()) {
        if (sale.ticket().id() == mesa1.id()) {
            return sale.ticket();
        }
    }
    return std::nullopt;
}

std::pair<QStringList, QStringList> HeldActionDay::kitchenAndAccount() {
    QStringList kitchen;
    for (const KitchenOrder& order : model().kitchen().kitchenOrdersOf(mesa1.id())) {
        for (const KitchenItem& item : order.items()) {
            kitchen.append(item.id());
        }
    }
    QStringList sent;
    if (const std::optional<Ticket> stored = account()) {
        for (const TicketItem& line : stored->items()) {
            // Any status but pending counts as sent. With l-1 and l-2 sent and l-3 pending, both
            // lists should read l-1, l-2.
            if (line.status() != ItemStatus::pending) {
                sent.append(line.id());
            }
        }
    }
    // Sorting makes the comparison independent of order, while duplicates stay, so a line that
    // reached the kitchen twice shows.
    kitchen.sort();
    sent.sort();
    return {kitchen, sent};
}

QStringList HeldActionDay::kitchenDishes(const QStringList& others) {
    QStringList ticketIds{mesa1.id()};
    for (const QString& other : others) {
        // The account's own id is already in the list; adding it again would list its dishes
        // twice.
        if (other != mesa1.id()) {
            ticketIds.append(other);
        }
    }
    QStringList dishes;
    for (const QString& ticketId : ticketIds) {
        for (const KitchenOrder& order : model().kitchen().kitchenOrdersOf(ticketId)) {
            for (const KitchenItem& item : order.items()) {
                // Unlike in `linesOf`, the quantity is written even when it is one. Options
                // follow, separated by commas, and then "anulado" for a voided dish.
                QString dish = item.name() + QStringLiteral(" x%1").arg(item.quantity());
                if (!item.options().isEmpty()) {
                    dish += QLatin1Char(' ') + item.options().join(QStringLiteral(", "));
                }
                if (item.voided()) {
                    dish += QStringLiteral(" anulado");
                }
                dishes.append(dish);
            }
        }
    }
    return dishes;
}

TicketItem HeldActionDay::lineOf(const PosData& model, const QString& productId, const QString& lineId,
                                 const PosWorker& worker) {
    for (const Product& product : model.products()) {
        if (product.id() == productId) {
            OptionSelections chosen;
            for (const Modifier& modifier : product.modifiers()) {
                // Each required modifier gets its first option and optional ones stay unchosen.
                // One without options is skipped, because `constFirst` needs a list that is not
                // empty.
                if (modifier.required() && !modifier.options().isEmpty()) {
                    chosen.insert(modifier.id(), {modifier.options().constFirst().id()});
                }
            }
            return TicketItem::fromProduct(product, lineId, worker.id(), std::nullopt, 1, chosen);
        }
    }
    // An unknown product id throws, so a mistyped id fails at once instead of giving an empty
    // line.
    throw std::invalid_argument(productId.toStdString());
}

Ticket HeldActionDay::chichaAndLimonada(const PosData& model, const PosWorker& worker) {
    // The fixed ids matter elsewhere: `startAndSwitch` voids l-2, and `account` finds the ticket
    // by its id.
    return Ticket(
        Ticket::Fields{.id = QStringLiteral("t-mesa-1"),
                       .items = {lineOf(model, QStringLiteral("p-chicha"), QStringLiteral("l-1"), worker),
                                 lineOf(model, QStringLiteral("p-limonada"), QStringLiteral("l-2"), worker)},
                       .tableIds = {QStringLiteral("t-1")}});
}

} // namespace tepali::test
