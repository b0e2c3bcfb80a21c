#include "apps/tepali_pos/shell/pos_flow.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QPoint>

#include <gtest/gtest.h>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/testing/ticket_menu.h"
#include "apps/tepali_pos/shell/testing/held_action_day.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::HeldAction;
using test::HeldActionDay;

struct SilentAlarm : QrAlarm {
    void start() override {}
    void stop() override {}
};

class PosFlowLaterActionsTest : public PosThemedTest {
protected:
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    SilentAlarm alarm;
};

/// What became of Mesa 1's account: "abierta", "cobrada" or, gone with its dishes voided in the
/// kitchen, "anulada".
QString statusOf(HeldActionDay& day) {
    if (day.model().tickets().openTicket(day.mesa1.id())) {
        return QStringLiteral("abierta");
    }
    if (day.account()) {
        return QStringLiteral("cobrada");
    }
    const QStringList dishes = day.kitchenDishes();
    const bool voided =
        !dishes.isEmpty() && std::all_of(dishes.cbegin(), dishes.cend(), [](const QString& dish) {
            return dish.endsWith(QStringLiteral(" anulado"));
        });
    return voided ? QStringLiteral("anulada") : QStringLiteral("cerrada");
}

/// Charges the ticket under edit from the panel's action `key`.
void chargeFrom(HeldActionDay& day, const QString& key) {
    day.on.tap(day.on.waitShown(key));
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return day.host.findChild<AdaptiveSheet*>() != nullptr; }));
    // The sheet's "cobrar" lies over the panel's: the driver taps the one on top.
    day.on.tap(day.on.waitShown(QStringLiteral("cobrar")));
}

void charge(HeldActionDay& day) {
    chargeFrom(day, QStringLiteral("cobrar"));
}

void chargeTakeAway(HeldActionDay& day) {
    chargeFrom(day, QStringLiteral("continuar-con-el-pago"));
}

void raise(HeldActionDay& day, const QString& lineId) {
    day.on.tap(test::childOf<QAbstractButton>(day.on.find(QStringLiteral("linea-") + lineId),
                                              QStringLiteral("cantidad-mas")));
}

void voidAccount(HeldActionDay& day) {
    chooseInTicketMenu(day.on, QStringLiteral("anular-cuenta"));
    day.on.tap(day.on.waitShown(QStringLiteral("motivo-1")));
    day.on.tap(QStringLiteral("confirmar-anulacion"));
}

/// Accepts, on the QR orders' dialog, the guest's order of two leches de tigre from Mesa 1 ("q1"),
/// which the inbox lists, and waits until the window told how it went.
void acceptGuestOrder(HeldActionDay& day) {
    const qsizetype told = day.told.size();
    day.on.tap(day.on.waitShown(QStringLiteral("aceptar-q1")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return day.told.size() > told; }));
}

/// Lists the guest's order, opens the QR orders' dialog and accepts it there.
void acceptNewGuestOrder(HeldActionDay& day) {
    const QrOrderLine leches(QrOrderLine::Fields{.productId = QStringLiteral("p-leche"),
                                                 .name = QStringLiteral("Leche de tigre"),
                                                 .quantity = 2,
                                                 .unitPrice = Money(1800)});
    day.model().inbox().updateQrInbox({QrOrder(QrOrder::Fields{.id = QStringLiteral("q1"),
                                                               .tableId = QStringLiteral("t-1"),
                                                               .table = QStringLiteral("Mesa 1"),
                                                               .lines = {leches},
                                                               .total = Money(3600),
                                                               .date = day.model().clock()->now()})});
    day.on.tap(day.on.waitShown(QStringLiteral("aviso-pedidos-qr-ver")));
    day.on.tap(day.on.waitShown(QStringLiteral("aceptar-q1")));
}

/// The open accounts, each by its order number, tables and lines ("A-1 t-1: p-chicha sent").
QStringList openAccounts(HeldActionDay& day) {
    QStringList accounts;
    for (const Ticket& open : day.model().tickets().openTickets()) {
        accounts.append(open.orderNumber().value_or(QString()) + QLatin1Char(' ') +
                        open.tableIds().join(QLatin1Char('+')) + QStringLiteral(": ") +
                        HeldActionDay::linesOf(open).join(QStringLiteral(", ")));
    }
    return accounts;
}

// The next worker acts on the account the sale screen still shows while the last worker's action
// waits in the store. An action whose turn comes after its account was charged or voided sold a voided
// account, opened a paid one again or cooked a dish nobody charged; one after a save dropped the dish
// raised meanwhile, or charged as take-away what the kitchen cooks for Mesa 1. A guest's order accepted
// for a ticket then charged was never cooked, and the ticket left after a void held the raise it
// dropped.
TEST_F(PosFlowLaterActionsTest, AnActionWorksOnTheAccountAsItIsWhenItsTurnComes) {
    const QStringList sentAsMesa1 = {"Chicha morada 1 L x1", "Limonada frozen x1"};
    const QStringList voidedAsMesa1 = {"Chicha morada 1 L x1 anulado", "Limonada frozen x1 anulado"};
    const struct {
        const char* name;
        HeldAction first;
        QStringList pendingFirst;
        /// What the next worker does while the first action waits.
        std::function<void(HeldActionDay&)> second;
        /// What the kitchen received, a line a dish.
        QStringList kitchen;
        int sales;
        QString account;
        /// The open accounts (`openAccounts`).
        QStringList accounts;
        /// The ticket under edit, by dish, status and a quantity over one: empty when the sale screen
        /// starts a new one, none when there is none.
        std::optional<QStringList> underEdit;
        /// Whether the ticket under edit holds lines of another ticket than Mesa 1's account: what was
        /// added after it closed, told so.
        bool newTicket;
        QStringList tables;
        /// What the window told of the second action, when it was refused or kept apart.
        QString refusal;
        /// Who signs in after the switch.
        QString next = HeldActionDay::kNora;
        /// What the next worker does once the first action ended.
        std::function<void(HeldActionDay&)> then = {};
    } cases[] = {
        {"charge, add a dish and save",
         HeldAction::charge,
         {},
         [](HeldActionDay& day) {
             day.tapDish(QStringLiteral("p-leche"));
             day.on.tap(QStringLiteral("guardar-en-mesa"));
         },
         sentAsMesa1,
         1,
         "cobrada",
         {},
         QStringList{"p-leche pending"},
         true,
         {"t-1"},
         "La cuenta A-1 ya se cobró"},
        {"charge, charge",
         HeldAction::charge,
         {},
         charge,
         sentAsMesa1,
         1,
         "cobrada",
         {},
         QStringList{},
         false,
         {},
         "La cuenta A-1 ya se cobró"},
        {"void, charge",
         HeldAction::voidAccount,
         {},
         charge,
         voidedAsMesa1,
         0,
         "anulada",
         {},
         QStringList{},
         false,
         {},
         "La cuenta A-1 ya se anuló"},
        {"void, add a dish and save",
         HeldAction::voidAccount,
         {},
         [](HeldActionDay& day) {
             day.tapDish(QStringLiteral("p-leche"));
             day.on.tap(QStringLiteral("guardar-en-mesa"));
         },
         voidedAsMesa1,
         0,
         "anulada",
         {},
         QStringList{"p-leche pending"},
         true,
         {"t-1"},
         "La cuenta A-1 ya se anuló"},
        {"save, one more of the dish being sent",
         HeldAction::save,
         {"p-leche"},
         [](HeldActionDay& day) { raise(day, QStringLiteral("l-3")); },
         {"Chicha morada 1 L x1", "Limonada frozen x1", "Leche de tigre x1"},
         0,
         "abierta",
         {"A-1 t-1: p-chicha sent, p-limonada sent, p-leche sent"},
         QStringList{"p-chicha sent", "p-limonada sent", "p-leche sent", "p-leche pending"},
         false,
         {"t-1"},
         ""},
        {"save, other options on the dish being sent",
         HeldAction::save,
         {"p-lomo"},
         [](HeldActionDay& day) {
             day.on.tap(QStringLiteral("linea-l-3"), QPoint(20, 20));
             day.on.tap(day.on.waitShown(QStringLiteral("opcion-o-34")));
             day.on.tap(QStringLiteral("guardar-plato"));
         },
         {"Chicha morada 1 L x1", "Limonada frozen x1", "Lomo saltado x1 Término: Término medio"},
         0,
         "abierta",
         {"A-1 t-1: p-chicha sent, p-limonada sent, p-lomo sent"},
         QStringList{"p-chicha sent", "p-limonada sent", "p-lomo sent", "p-lomo pending"},
         false,
         {"t-1"},
         "«Lomo saltado» ya se envió a cocina: el cambio queda como otro plato"},
        {"move, one more of a pending dish",
         HeldAction::move,
         {"p-leche"},
         [](HeldActionDay& day) { raise(day, QStringLiteral("l-3")); },
         sentAsMesa1,
         0,
         "abierta",
         {"A-1 t-2: p-chicha sent, p-limonada sent"},
         QStringList{"p-chicha sent", "p-limonada sent", "p-leche pending x2"},
         false,
         {"t-2"},
         ""},
        {"save, take-away and charge",
         HeldAction::save,
         {},
         [](HeldActionDay& day) {
             day.on.tap(QStringLiteral("modalidad-takeAway"));
             chargeTakeAway(day);
         },
         sentAsMesa1,
         0,
         "abierta",
         {"A-1 t-1: p-chicha sent, p-limonada sent"},
         QStringList{"p-chicha sent", "p-limonada sent"},
         false,
         {"t-1"},
         "No se cambia la modalidad de un pedido ya enviado a cocina"},
        {"a take-away charged before any save, seated at a free table and saved",
         HeldAction::chargeTakeAway,
         {},
         [](HeldActionDay& day) {
             day.on.tap(QStringLiteral("boton-mesas"));
             day.on.tap(day.on.waitShown(QStringLiteral("mesa-t-2")));
             day.on.tap(day.on.waitShown(QStringLiteral("guardar-en-mesa")));
         },
         sentAsMesa1,
         1,
         "cobrada",
         {},
         QStringList{},
         false,
         {},
         "La cuenta A-1 ya se cobró"},
        {"a take-away charged before any save, charged again",
         HeldAction::chargeTakeAway,
         {},
         chargeTakeAway,
         sentAsMesa1,
         1,
         "cobrada",
         {},
         QStringList{},
         false,
         {},
         "La cuenta A-1 ya se cobró"},
        {"save, one more of the dish being sent and save",
         HeldAction::save,
         {"p-leche"},
         [](HeldActionDay& day) {
             raise(day, QStringLiteral("l-3"));
             day.on.tap(QStringLiteral("guardar-en-mesa"));
         },
         {"Chicha morada 1 L x1", "Limonada frozen x1", "Leche de tigre x1", "Leche de tigre x1"},
         0,
         "abierta",
         {"A-1 t-1: p-chicha sent, p-limonada sent, p-leche sent, p-leche sent"},
         QStringList{},
         false,
         {},
         ""},
        {"save, one more of the dish being sent, the account voided and the worker switched",
         HeldAction::save,
         {"p-leche"},
         [](HeldActionDay& day) {
             raise(day, QStringLiteral("l-3"));
             voidAccount(day);
             day.switchWorker();
         },
         {"Chicha morada 1 L x1 anulado", "Limonada frozen x1 anulado", "Leche de tigre x1 anulado"},
         0,
         "anulada",
         {},
         QStringList{},
         false,
         {},
         "",
         HeldActionDay::kNora,
         [](HeldActionDay& day) { ASSERT_NE(day.signInAgain(), nullptr); }},
        {"a take-away charged before any save, seated at Mesa 1 and a guest's order accepted for it",
         HeldAction::chargeTakeAway,
         {},
         [](HeldActionDay& day) {
             day.on.tap(QStringLiteral("boton-mesas"));
             day.on.tap(day.on.waitShown(QStringLiteral("mesa-t-1")));
             acceptNewGuestOrder(day);
         },
         {"Chicha morada 1 L x1", "Limonada frozen x1", "Leche de tigre x2"},
         1,
         "cobrada",
         {"A-2 t-1: p-leche sent x2"},
         QStringList{},
         false,
         {},
         "La cuenta de Mesa 1 se cobró o se anuló mientras se aceptaba el pedido: acepta el pedido otra vez "
         "para abrirle una cuenta nueva",
         HeldActionDay::kDelia,
         acceptGuestOrder},
    };
    const QString leftOnNewTicket =
        QStringLiteral("Esta cuenta se cerró: lo que agregaste después quedó en un ticket nuevo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(c.first, c.pendingFirst));
        ASSERT_NE(day.signInAgain(c.next), nullptr);
        ASSERT_NO_FATAL_FAILURE(c.second(day));
        ASSERT_NO_FATAL_FAILURE(day.letGo());
        day.waitForTheQueue();
        if (c.then) {
            ASSERT_NO_FATAL_FAILURE(c.then(day));
            day.waitForTheQueue();
        }

        const std::optional<Ticket> underEdit = day.model().tickets().editor().ticket();
        QStringList others = underEdit ? QStringList{underEdit->id()} : QStringList();
        for (const Ticket& open : day.model().tickets().openTickets()) {
            others.append(open.id());
        }
        EXPECT_EQ(day.kitchenDishes(others), c.kitchen);
        EXPECT_EQ(day.model().cash().sales().size(), c.sales);
        EXPECT_EQ(statusOf(day), c.account);
        EXPECT_EQ(openAccounts(day), c.accounts);
        const std::optional<QStringList> lines =
            underEdit ? std::optional(HeldActionDay::linesOf(*underEdit)) : std::nullopt;
        EXPECT_EQ(lines, c.underEdit);
        if (c.underEdit && !c.underEdit->isEmpty() && underEdit) {
            EXPECT_EQ(underEdit->id() != day.mesa1.id(), c.newTicket);
            EXPECT_EQ(underEdit->tableIds(), c.tables);
            EXPECT_EQ(test::childOf<SaleScreen>(day.host).ticket(), *underEdit) << "the screen shows it";
        }
        EXPECT_EQ(day.told.contains(leftOnNewTicket), c.newTicket)
            << day.told.join(QStringLiteral(" | ")).toStdString();
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(day.told.contains(c.refusal)) << day.told.join(QStringLiteral(" | ")).toStdString();
        }

        // What stays pending goes to the kitchen once, with the next save.
        if (underEdit && underEdit->hasPendingItems() && !underEdit->tableIds().isEmpty()) {
            const qsizetype before = day.kitchenDishes(others).size();
            day.on.tap(QStringLiteral("guardar-en-mesa"));
            day.waitForTheQueue();
            EXPECT_EQ(day.kitchenDishes(others).size(), before + underEdit->pendingItems().size());
            if (day.account()) {
                const auto [kitchen, account] = day.kitchenAndAccount();
                EXPECT_EQ(kitchen, account) << "every dish of the account reached the kitchen once";
            }
        }
    }
}

} // namespace
} // namespace tepali
