#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>

#include "apps/tepali_pos/sale/sale_charge_road.h"
#include "apps/tepali_pos/sale/sale_void_road.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// The window stands for the sale screen; the hooks record what the roads ask of it.
class SaleRoadTest : public CashScreenTest {
protected:
    /// Delia's "Lomo saltado" (Término medio, Huevo frito: S/ 39.00) and "Chicha morada 1 L"
    /// (S/ 14.00, line "l-chicha") saved on Mesa 1 as order A-1.
    Ticket savedOnMesa1();
    /// A take-away ticket never saved, of one "Ají de gallina" (S/ 28.00).
    Ticket takeAwayTicket();

    /// Clicks the digits of `pin` on the shown PIN pad.
    void typePin(const QString& pin);
    /// The text under the shown PIN pad.
    QString pinError() const;
    /// Chooses the reason at `position` (from 1) in the shown reason dialog and confirms it.
    void giveReason(int position);

    ChargeRoadHooks chargeHooks();
    VoidRoadHooks voidHooks();

    /// Every change of the busy flag, in order.
    QList<bool> busy;
    int leaves = 0;
    QList<QPair<QString, std::optional<QString>>> names;
    WidgetDriver driver{&window};
};

} // namespace tepali::test
