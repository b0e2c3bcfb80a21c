/*
 * Builds the fixed people, tickets, kitchen orders and payments that sales tests share, so that
 * cases agree on ids and on one test day. Workers take their permissions from their role, and
 * ticket lines are made from the demonstration's products. `audits` is the one helper that acts on
 * a running model: it waits for the model's queue before it reads the recorded events.
 */
#include "apps/tepali_pos/data/testing/sale_day.h"

#include <QDate>
#include <QTime>

#include "apps/tepali_pos/data/demo/demo_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

namespace {

// Label and permissions both derive from the role, so a change to a role's defaults reaches these
// workers as well.
PosWorker workerOf(BaseRole role, const char* id, const char* name) {
    return PosWorker(QString::fromUtf8(id), QString::fromUtf8(name), labelOf(role), defaultPermissions(role),
                     role);
}

} // namespace

// `days` is added to the date, so months and years roll over: `limaAt(9, 30, 20)` is 09:30 on 3
// January 2027. The value is in the process's local time zone, which must be Lima's for it to be a
// Lima time.
QDateTime limaAt(int hour, int minute, int days) {
    return QDateTime(QDate(2026, 12, 14).addDays(days), QTime(hour, minute));
}

PosWorker delia() {
    return workerOf(BaseRole::waiter, "w-delia", "Delia");
}

PosWorker marta() {
    return workerOf(BaseRole::cashier, "w-marta", "Marta");
}

PosWorker nora() {
    return workerOf(BaseRole::admin, "w-nora", "Nora");
}

PosWorker cook() {
    return workerOf(BaseRole::kitchen, "w-rosa", "Rosa");
}

// Searches the demonstration's products by id and attributes the line to the id that `delia()`
// uses, whoever is signed in.
TicketItem lineOf(const QString& productId, const QString& lineId, int quantity) {
    for (const Product& product : DemoData::products()) {
        if (product.id() == productId) {
            return TicketItem::fromProduct(product, lineId, QStringLiteral("w-delia"), std::nullopt,
                                           quantity);
        }
    }
    // An unknown id throws, so a mistyped product stops the case here instead of giving it an
    // empty line.
    throw InvalidArgumentError(QStringLiteral("Producto desconocido"), QStringLiteral("productId"),
                               productId);
}

Ticket dineIn(const QString& id, const QStringList& tableIds, const QList<TicketItem>& lines) {
    return Ticket(
        Ticket::Fields{.id = id, .mode = ServiceMode::dineIn, .items = lines, .tableIds = tableIds});
}

Ticket takeAway(const QString& id, const QList<TicketItem>& lines) {
    return Ticket(Ticket::Fields{.id = id, .mode = ServiceMode::takeAway, .items = lines});
}

// `voided` marks only the line `l1`; the order's `status` stays as given, so a case can combine
// the two freely.
KitchenOrder ajiKitchenOrder(const QString& id, const QString& deviceId, KitchenStatus status, bool voided) {
    return KitchenOrder(KitchenOrder::Fields{
        .id = id,
        .ticketId = QStringLiteral("cuenta"),
        .deviceId = deviceId,
        .orderNumber = QStringLiteral("A-3"),
        .label = QStringLiteral("Mesa 1"),
        .status = status,
        .items = {KitchenItem(
            {.id = QStringLiteral("l1"), .name = QStringLiteral("Ají de gallina"), .voided = voided})},
        .sentBy = QStringLiteral("w-delia"),
        .sentAt = limaAt(12),
    });
}

// Order and duplicates are kept, so a repeated report shows up in a comparison.
QStringList idsOf(const QList<CashReport>& reports) {
    QStringList ids;
    for (const CashReport& report : reports) {
        ids.append(report.id());
    }
    return ids;
}

QStringList idsOf(const QList<KitchenItem>& items) {
    QStringList ids;
    for (const KitchenItem& item : items) {
        ids.append(item.id());
    }
    return ids;
}

// The amount is in cents, so 1250 means 12.50. The method is chosen by its position in
// `builtIn()`, here and in the two functions below; reordering that list would change which method
// they pay with.
Payment cashOf(qint64 cents) {
    return Payment(PaymentMethod::builtIn().at(0), Money(cents));
}

Payment cardOf(qint64 cents) {
    return Payment(PaymentMethod::builtIn().at(3), Money(cents));
}

Payment yapeOf(qint64 cents) {
    return Payment(PaymentMethod::builtIn().at(1), Money(cents));
}

QList<AuditEntry> audits(PosData& model, const QList<PosEvent>& persisted) {
    // An empty task joins the end of the queue, and waiting for it means that all work queued
    // earlier has finished. `persisted` is a reference read only after that, so it includes events
    // recorded during the wait.
    awaitTask(model._serialized([]() -> QCoro::Task<> { co_return; }));
    QList<AuditEntry> entries;
    for (const PosEvent& event : persisted) {
        if (const auto* audited = std::get_if<Audited>(&event)) {
            entries.append(audited->entry());
        }
    }
    return entries;
}

} // namespace tepali::test
