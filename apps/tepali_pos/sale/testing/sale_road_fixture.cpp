/*
 * Gives the sale tests their tickets, the taps on the PIN pad and the reason sheet, and hooks that
 * record what a road calls. Helpers that change the screen settle or wait for what they tap.
 */
#include "apps/tepali_pos/sale/testing/sale_road_fixture.h"

#include <QLabel>

#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

namespace {

Product demoProduct(const QString& id) {
    for (const Product& product : DemoData::products()) {
        if (product.id() == id) {
            return product;
        }
    }
    // An id that is not in the demonstration gets the first product, so the list must not be
    // empty.
    return DemoData::products().constFirst();
}

} // namespace

Ticket SaleRoadTest::savedOnMesa1() {
    const TicketItem lomo =
        TicketItem::fromProduct(demoProduct(QStringLiteral("p-lomo")), QStringLiteral("l-lomo"),
                                QStringLiteral("w-delia"), std::nullopt, 1,
                                {{QStringLiteral("m-termino"), {QStringLiteral("o-medio")}},
                                 {QStringLiteral("m-extras"), {QStringLiteral("o-huevo")}}});
    const TicketItem chicha = TicketItem::fromProduct(demoProduct(QStringLiteral("p-chicha")),
                                                      QStringLiteral("l-chicha"), QStringLiteral("w-delia"));
    // The ticket returned is the one the save answers with, not the one passed in.
    const Ticket saved = awaitTask(model->tickets().saveToTable(
        Ticket(Ticket::Fields{
            .id = model->newId(), .items = {lomo, chicha}, .tableIds = {QStringLiteral("t-1")}}),
        worker(QStringLiteral("8052"))));
    WidgetDriver::settle();
    return saved;
}

Ticket SaleRoadTest::takeAwayTicket() {
    return takeAway(model->newId(), {lineOf(QStringLiteral("p-aji"), QStringLiteral("l-aji"))});
}

void SaleRoadTest::typePin(const QString& pin) {
    // Waits for each key before its tap, so typing may start while the pad is still opening.
    for (const QChar digit : pin) {
        driver.tap(driver.waitShown(QStringLiteral("pin-tecla-") + digit));
    }
    WidgetDriver::settle();
}

QString SaleRoadTest::pinError() const {
    return shownText(QStringLiteral("pin-error")).trimmed();
}

void SaleRoadTest::giveReason(int position) {
    // The position completes the button's name: 2 taps "motivo-2".
    driver.tap(driver.waitShown(QStringLiteral("motivo-%1").arg(position)));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-anulacion")));
}

ChargeRoadHooks SaleRoadTest::chargeHooks() {
    // The hooks write into the fixture through `this`, so they must not outlive it.
    ChargeRoadHooks hooks;
    hooks.setBusy = [this](bool on) { busy.append(on); };
    hooks.setCustomerName = [this](QString id, std::optional<QString> name) { names.append({id, name}); };
    hooks.leaveTicket = [this] { ++leaves; };
    return hooks;
}

VoidRoadHooks SaleRoadTest::voidHooks() {
    VoidRoadHooks hooks;
    // Adds to the same `busy` list as the charge hooks, in the order of the calls.
    hooks.setBusy = [this](bool on) { busy.append(on); };
    return hooks;
}

} // namespace tepali::test
