/*
 * Checks that operations the till must refuse end in an exception carrying the exact sentence for
 * the screen. One test covers workers without the permission, one covers tickets that cannot be
 * saved or moved, and one covers cash operations that do not fit the state of the session. The
 * first two keep their cases in tables of functions, so each task is created only when the loop
 * reaches it, and they also check that nothing was stored. The ignoredTask overloads bring tasks
 * with different results to one type so that they fit in one table.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// What a refused operation must leave exactly as it was.
struct RefusalTill {
    QList<Ticket> openTickets;
    QList<ClosedSale> sales;
    std::optional<CashSession> cashSession;
    QHash<QString, KitchenOrder> kitchenOrders;
    // The count catches an event that was stored even if the model's own state was put back
    // afterwards.
    qsizetype persisted;

    static RefusalTill of(const PosData& model, const ScriptedBackend& backend) {
        // The values are matched to the fields by position, so a new field must be added here in
        // the same place.
        return {model.tickets().openTickets(), model.cash().sales(), model.cash().cashSession(),
                model.kitchen().kitchenOrders(), backend.persisted.size()};
    }
    // The default comparison covers every field, including ones added later.
    bool operator==(const RefusalTill&) const = default;
};

// Drops the result but lets an exception through, which is what awaitError needs. The task is
// taken by value, so this coroutine owns it until it ends. A case whose operation returns another
// type needs an overload of its own.
QCoro::Task<> ignoredTask(QCoro::Task<Ticket> task) {
    co_await std::move(task);
}
QCoro::Task<> ignoredTask(QCoro::Task<ClosedSale> task) {
    co_await std::move(task);
}
QCoro::Task<> ignoredTask(QCoro::Task<CashSession> task) {
    co_await std::move(task);
}
QCoro::Task<> ignoredTask(QCoro::Task<CashHistoryPage> task) {
    co_await std::move(task);
}
QCoro::Task<> ignoredTask(QCoro::Task<Customer> task) {
    co_await std::move(task);
}

// Each operation checks the permission of the right worker before anything is stored or changed.
TEST(PosRefusalsTest, EachOperationRefusesAWorkerWithoutItsPermission) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    // With the cash open, a closed till cannot be the reason for a refusal below. It also means
    // that the case of opening it again shows the permission being checked before the existing
    // session.
    awaitTask(model.cash().openCash(Money(10000), marta()));
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")}),
        delia()));
    // The extra line gives the cook's save a real change that must not be stored.
    const Ticket withNewLine = saved.addItem(lineOf(QStringLiteral("p-leche"), "l2"));
    // Ten per cent of 2800 is 280, so the discounted cases below pay 2520 where the plain one pays
    // 2800.
    const Discount frequent(QStringLiteral("d-frecuente"), QStringLiteral("Cliente frecuente 10 %"),
                            DiscountKind::percent, 10);

    using Operation = std::function<QCoro::Task<>(PosData&)>;
    // The lambdas capture the locals above by reference, and the loop runs them all while those
    // are still alive.
    const struct {
        const char* operation;
        Operation run;
        const char* refusal;
    } cases[] = {
        {"guardar (cocina)",
         [&](PosData& m) { return ignoredTask(m.tickets().saveToTable(withNewLine, cook())); },
         "Tu rol no permite tomar pedidos"},
        {"mover (cocina)",
         [&](PosData& m) {
             // The account is already saved at t-1, so the move cannot be refused for want of a
             // saved account, as it is in the next test.
             return ignoredTask(m.tickets().changeTables(saved, {QStringLiteral("t-2")}, cook()));
         },
         "Tu rol no permite mover mesas"},
        {"cobrar (mozo)",
         [&](PosData& m) {
             // Delia could save this account but may not charge it: the two permissions are
             // separate.
             return ignoredTask(m.charge({.ticket = saved,
                                          .payments = {cashOf(2800)},
                                          .kind = SaleDocumentKind::saleNote,
                                          .worker = delia()}));
         },
         "Tu rol no permite cobrar. Pide a caja que cobre esta cuenta."},
        {"descuento autorizado por un mozo",
         [&](PosData& m) {
             // Nora charges and Delia authorizes. The refusal names Delia, so the discount
             // permission is looked up on the authorizer and not on the worker who charges.
             return ignoredTask(m.charge({.ticket = saved,
                                          .payments = {cashOf(2520)},
                                          .discount = frequent,
                                          .discountAuthorizedBy = delia(),
                                          .kind = SaleDocumentKind::saleNote,
                                          .worker = nora()}));
         },
         "Delia no tiene permiso para aplicar descuentos"},
        {"descuento sin autorizador (cocina)",
         [&](PosData& m) {
             // This worker may charge and nothing else, so the charge check passes and only the
             // discount can be refused. With no authorizer given, the one who charges is checked
             // and named.
             const PosWorker payer(QStringLiteral("w-caja"), QStringLiteral("Lucho"), QStringLiteral("Caja"),
                                   {Permission::paymentsRegister}, std::nullopt);
             return ignoredTask(m.charge({.ticket = saved,
                                          .payments = {cashOf(2520)},
                                          .discount = frequent,
                                          .kind = SaleDocumentKind::saleNote,
                                          .worker = payer}));
         },
         "Lucho no tiene permiso para aplicar descuentos"},
        {"abrir caja (mozo)", [&](PosData& m) { return ignoredTask(m.cash().openCash(Money(0), delia())); },
         "Tu rol no permite abrir la caja"},
        {"movimiento (mozo)",
         [&](PosData& m) {
             // Needs no ignoredTask, because this operation's task already has no result.
             return m.cash().addCashMovement(Money(500), CashMovementKind::cashOut, QStringLiteral("Gas"),
                                             delia());
         },
         "Tu rol no permite registrar movimientos de caja"},
        {"cerrar caja (mozo)",
         [&](PosData& m) { return ignoredTask(m.cash().closeCash(Money(10000), std::nullopt, delia())); },
         "Tu rol no permite cerrar la caja"},
        {"historial (mozo)",
         [&](PosData& m) { return ignoredTask(m.cash().cashHistory(std::nullopt, delia())); },
         "Tu rol no tiene acceso a la caja"},
        {"guardar cliente (mozo)",
         [&](PosData& m) {
             const CustomerSnapshot luis(CustomerDocType::dni, QStringLiteral("41872603"),
                                         QStringLiteral("LUIS EJEMPLO QUISPE"));
             return ignoredTask(m.customers().saveCustomer(luis, delia()));
         },
         "Tu rol no permite registrar clientes"},
    };
    for (const auto& each : cases) {
        // Taken anew for each case, so a difference points to the operation that caused it and not
        // to an earlier one.
        const RefusalTill before = RefusalTill::of(model, day.backend);
        const auto refusal = awaitError<PosActionException>(each.run(model));
        // Stops the test here, since the next line reads the refusal, and an operation that went
        // through would have changed the till for the cases after it.
        ASSERT_TRUE(refusal) << each.operation;
        EXPECT_EQ(refusal->message(), QString::fromUtf8(each.refusal)) << each.operation;
        EXPECT_TRUE(RefusalTill::of(model, day.backend) == before) << each.operation;
    }
}

// The sale screen's own slips: each is refused with its sentence before anything is stored.
TEST(PosRefusalsTest, TicketsThatCannotBeSavedOrMoved) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const TicketItem line = lineOf(QStringLiteral("p-aji"), "l1");
    // Made empty by removing its only pending line. It still has a table, so the missing lines are
    // the only reason left to refuse it.
    const Ticket empty = dineIn(QStringLiteral("vacia"), {QStringLiteral("t-1")}, {line})
                             .removePendingItem(QStringLiteral("l1"));
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> run;
        const char* refusal;
    } cases[] = {
        {"para llevar",
         [&] {
             // A takeaway ticket has lines but no table, and gets the same sentence as the dine-in
             // ticket with an empty table list in the next case.
             return ignoredTask(model.tickets().saveToTable(takeAway(QStringLiteral("x"), {line}), delia()));
         },
         "Elige una mesa para guardar el pedido"},
        {"sin mesa",
         [&] {
             return ignoredTask(
                 model.tickets().saveToTable(dineIn(QStringLiteral("x"), {}, {line}), delia()));
         },
         "Elige una mesa para guardar el pedido"},
        {"vacía", [&] { return ignoredTask(model.tickets().saveToTable(empty, delia())); },
         "El ticket está vacío"},
        {"mover sin guardar",
         [&] {
             // This ticket was never saved, so there is no open account to move, even though it
             // names a table.
             return ignoredTask(
                 model.tickets().changeTables(dineIn(QStringLiteral("x"), {QStringLiteral("t-1")}, {line}),
                                              {QStringLiteral("t-2")}, delia()));
         },
         "Guarda la cuenta en su mesa antes de moverla"},
    };
    for (const auto& each : cases) {
        const auto refusal = awaitError<PosActionException>(each.run());
        ASSERT_TRUE(refusal) << each.name;
        // Read as UTF-8 because some of the sentences contain accented letters.
        EXPECT_EQ(refusal->message(), QString::fromUtf8(each.refusal)) << each.name;
    }
    // One check after the loop is enough: this test stores nothing itself, so a single event from
    // any case would show.
    EXPECT_TRUE(day.backend.persisted.isEmpty());
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
}

// Takes one till from never opened to open to closed, using workers whose permissions are not in
// question, so that only the state of the cash can refuse them. The order matters: the first two
// refusals need a till without a session.
TEST(PosRefusalsTest, TheCashStateRefusals) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const auto noMovement = awaitError<PosActionException>(model.cash().addCashMovement(
        Money(500), CashMovementKind::cashIn, QStringLiteral("Sencillo"), marta()));
    ASSERT_TRUE(noMovement);
    EXPECT_EQ(noMovement->message(), QStringLiteral("Abre la caja antes de registrar movimientos"));
    // A till that was never opened gets the same sentence as one closed twice at the end of this
    // test.
    const auto notOpen =
        awaitError<PosActionException>(ignoredTask(model.cash().closeCash(Money(0), std::nullopt, marta())));
    ASSERT_TRUE(notOpen);
    EXPECT_EQ(notOpen->message(), QStringLiteral("La caja ya está cerrada (se cerró en este u otro equipo)"));

    const CashSession open = awaitTask(model.cash().openCash(Money(10000), marta()));
    // A second opening has its own exception type, and the message names Marta, who opened the
    // session, not Nora, who is trying now.
    const auto twice =
        awaitError<CashAlreadyOpenException>(ignoredTask(model.cash().openCash(Money(500), nora())));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->message(),
              QStringLiteral("Ya hay una caja abierta en el negocio (la abrió Marta): se usa esa"));
    // The first session stays as it was, so Nora's 500 does not replace Marta's 10000.
    EXPECT_EQ(model.cash().cashSession(), open);

    // The amount counted equals the opening one, since there were no sales and the only movement
    // was refused.
    awaitTask(model.cash().closeCash(Money(10000), std::nullopt, marta()));
    // A different worker makes the second attempt, and the refusal depends on the closed session,
    // not on who closed it.
    const auto closedTwice = awaitError<PosActionException>(
        ignoredTask(model.cash().closeCash(Money(10000), std::nullopt, nora())));
    ASSERT_TRUE(closedTwice);
    EXPECT_EQ(closedTwice->message(),
              QStringLiteral("La caja ya está cerrada (se cerró en este u otro equipo)"));
}

} // namespace
} // namespace tepali
