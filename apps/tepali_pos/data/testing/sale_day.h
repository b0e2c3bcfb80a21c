#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/events/events.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/ticket.h"

namespace tepali::test {

/// A local time in Lima on the test day, Monday 14 December 2026, or `days` later.
QDateTime limaAt(int hour, int minute = 0, int days = 0);

/// The demonstration's workers, and a kitchen worker who may not take orders.
PosWorker delia();
PosWorker marta();
PosWorker nora();
PosWorker cook();

/// A pending line of a demonstration product without options.
TicketItem lineOf(const QString& productId, const QString& lineId, int quantity = 1);
Ticket dineIn(const QString& id, const QStringList& tableIds, const QList<TicketItem>& lines);
Ticket takeAway(const QString& id, const QList<TicketItem>& lines);

/// Kitchen order A-3 of "Mesa 1" ("cuenta"), one line of ají de gallina sent at noon by Delia from
/// the device `deviceId` ("equipo-demo" is the demonstration itself).
KitchenOrder ajiKitchenOrder(const QString& id, const QString& deviceId, KitchenStatus status,
                             bool voided = false);

/// The ids of reports and of kitchen lines, in order, for comparing lists at a glance.
QStringList idsOf(const QList<CashReport>& reports);
QStringList idsOf(const QList<KitchenItem>& items);

/// Exact cash, a card and a Yape payment.
Payment cashOf(qint64 cents);
Payment cardOf(qint64 cents);
Payment yapeOf(qint64 cents);

/// The audit entries among `persisted`, once the model's queue has run everything queued before.
QList<AuditEntry> audits(PosData& model, const QList<PosEvent>& persisted);

} // namespace tepali::test
