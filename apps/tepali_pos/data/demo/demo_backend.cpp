/*
 * Plays the backend from memory for the demonstration: base records come from `DemoData`, and
 * changes are kept beside them, keyed by product or option id. `products` lays those changes over
 * the base records on each call, and stock changes start from its result, so they build on one
 * another. Link orders are changed through `_deliveryChange`, which edits or removes the list
 * entry and words the answer. The cash history, the marks on link orders and the QR answers use
 * `m_model`, which must therefore be set before they are called.
 */
#include "apps/tepali_pos/data/demo/demo_backend.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_cash_history.h"
#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

const QString kDeviceId = QStringLiteral("equipo-demo");

using DeliveryChange = std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>;

/// The change that takes a link order out of the demonstration's list.
const DeliveryChange kRemoveOrder = [](const DeliveryOrder&) { return std::optional<DeliveryOrder>(); };

/// The first product with an option of that id, and that option.
std::optional<std::pair<Product, ModifierOption>> productWithOption(const QList<Product>& products,
                                                                    const QString& optionId) {
    // List order decides when several products share the option: the count of the first one found
    // is the one a relative stock change starts from.
    for (const Product& product : products) {
        if (const auto option = product.findOption(optionId)) {
            return std::pair{product, *option};
        }
    }
    return std::nullopt;
}

std::optional<Product> productById(const QList<Product>& products, const QString& id) {
    for (const Product& product : products) {
        if (product.id() == id) {
            return product;
        }
    }
    return std::nullopt;
}

} // namespace

QString DemoBackend::deviceId() const {
    return kDeviceId;
}

QString DemoBackend::deviceNameOf(const std::optional<QString>& deviceId) const {
    // A missing id is read as this device, which `_withMarks` relies on to get the device's own
    // name.
    if (!deviceId || *deviceId == kDeviceId) {
        return QStringLiteral("Equipo de demostración");
    }
    return QStringLiteral("otro equipo");
}

QString DemoBackend::businessName() const {
    return QStringLiteral("Restaurante Demo");
}

QList<ProductCategory> DemoBackend::categories() const {
    return DemoData::categories();
}

QList<PaymentMethod> DemoBackend::paymentMethods() const {
    return PaymentMethod::builtIn();
}

QList<Discount> DemoBackend::discounts() const {
    return DemoData::discounts();
}

QCoro::Task<std::optional<PosWorker>> DemoBackend::verifyPin(QString pin) {
    const std::optional<DemoWorker> found = DemoData::workerForPin(pin);
    // A PIN that matches nobody is an ordinary empty answer, not an error. For a match, label and
    // permissions both follow from the base role, so demonstration workers have no individual
    // permissions.
    if (!found) {
        co_return std::nullopt;
    }
    co_return PosWorker(found->id, found->firstName, labelOf(found->baseRole),
                        defaultPermissions(found->baseRole), found->baseRole);
}

QList<PosTable> DemoBackend::tables() const {
    QList<PosTable> tables;
    for (const DemoTable& table : DemoData::tables()) {
        tables.append(PosTable{table.id, table.name, std::nullopt});
    }
    return tables;
}

QList<Product> DemoBackend::products() const {
    QList<Product> products;
    for (const Product& product : DemoData::products()) {
        // Callers get the product with its changed stock and availability, never the bare
        // `DemoData` record.
        products.append(_current(product));
    }
    return products;
}

QString DemoBackend::workerName(const QString& id) const {
    for (const DemoWorker& worker : DemoData::workers()) {
        if (worker.id == id) {
            return worker.firstName;
        }
    }
    // An id outside the demonstration's staff still gets a printable name.
    return QStringLiteral("Trabajador");
}

QCoro::Task<> DemoBackend::refresh() {
    co_return;
}

bool DemoBackend::hasActiveWaiter() const {
    for (const DemoWorker& worker : DemoData::workers()) {
        if (PosWorker::waiterLike(worker.baseRole, defaultPermissions(worker.baseRole))) {
            return true;
        }
    }
    return false;
}

std::optional<QString> DemoBackend::receiptSeries() const {
    return QStringLiteral("P01");
}

QString DemoBackend::orderLetter() const {
    return QStringLiteral("A");
}

DocumentSettings DemoBackend::chargeDocuments() const {
    return DocumentSettings(true, true, SaleDocumentKind::saleNote);
}

QCoro::Task<CashHistoryPage> DemoBackend::cashHistory(std::optional<QDateTime> before, PosWorker worker) {
    // Checked inside the coroutine, so the refusal reaches the caller when it awaits the task.
    PosData::_require(worker, Permission::cashView, refusals::cashAccess());
    // The sessions of this run go first and the prepared reports are appended after them. Those
    // reports are built from today's local date, so they move along with the calendar.
    CashHistoryPage page = m_model->cash().historyOfThisRun(before);
    for (const CashReport& report : demoClosedReports(m_model->clock()->now().toLocalTime().date())) {
        // The comparison is strict: asking for what came before a session opened at 09:00 leaves
        // out that session itself, so paging by the last opening time does not repeat it.
        if (!before || report.openedAt() < *before) {
            page.sessions.append(report);
        }
    }
    co_return page;
}

QCoro::Task<> DemoBackend::persist(PosEvent event) {
    const StockDelta delta = StockDelta::of(event);
    // An event that moves no stock ends here, as this backend keeps nothing else of it.
    if (delta.isEmpty()) {
        co_return;
    }
    // One snapshot with the earlier changes already applied. From 10 units, a delta of -2 stores
    // 8, and a later event with -3 starts from 8 and stores 5.
    const QList<Product> current = products();
    for (const StockCount& count : delta.products()) {
        const std::optional<Product> product = productById(current, count.id);
        // Ids no longer in the catalogue and products that do not track stock are skipped
        // silently; an event is not refused for them.
        if (product && product->trackStock()) {
            m_productStock.insert(count.id, int(product->stockQty() + count.units));
        }
    }
    for (const StockCount& count : delta.options()) {
        for (const Product& product : current) {
            const std::optional<ModifierOption> option = product.findOption(count.id);
            if (option && option->trackStock()) {
                m_optionStock.insert(count.id, int(option->stockQty() + count.units));
                // Counts are stored by option id alone and `_current` applies them to every
                // product that has the option, so one insert is enough.
                break;
            }
        }
    }
}

QCoro::Task<qint64> DemoBackend::saveStock(StockChange change, PosWorker /*worker*/) {
    const QList<Product> current = products();
    // With `setTo` the quantity is the new count, so 12 stores 12. In any other mode it is added
    // to the current count, so -3 on 10 stores and answers 7.
    const bool setTo = change.mode() == StockMode::setTo;
    if (change.target() == StockTarget::product) {
        if (const std::optional<Product> product = productById(current, change.id())) {
            const qint64 count = setTo ? change.quantity() : product->stockQty() + change.quantity();
            m_productStock.insert(change.id(), int(count));
            co_return count;
        }
    } else if (const auto found = productWithOption(current, change.id())) {
        const qint64 count = setTo ? change.quantity() : found->second.stockQty() + change.quantity();
        m_optionStock.insert(change.id(), int(count));
        co_return count;
    }
    // Reached for both targets when the id matches nothing; the screen shows this sentence without
    // the save prefix.
    throw PosActionException(QStringLiteral("No se encontró el producto"));
}

QCoro::Task<> DemoBackend::saveAvailability(Product product, bool available, PosWorker /*worker*/) {
    // Takes effect through `_current` the next time `products` is called; the `Product` passed in
    // is not altered.
    m_availability.insert(product.id(), available);
    co_return;
}

QCoro::Task<> DemoBackend::unlinkOnServer(QString workerId) {
    // Only notes who asked. `m_unlinked`, which `unlinkedOnServer` answers, is not touched by the
    // request.
    m_unlinkRequests.append(workerId);
    co_return;
}

QCoro::Task<bool> DemoBackend::unlinkedOnServer() {
    co_return m_unlinked;
}

Product DemoBackend::_current(const Product& product) const {
    const QString& id = product.id();
    // Option counts are not tied to a product here, so a single changed option sends every product
    // through the rebuild below.
    if (!m_availability.contains(id) && !m_productStock.contains(id) && m_optionStock.isEmpty()) {
        return product;
    }
    Product::Changes changes;
    if (m_availability.contains(id)) {
        changes.available = m_availability.value(id);
    }
    if (m_productStock.contains(id)) {
        changes.stockQty = m_productStock.value(id);
    }
    // Modifiers are rebuilt whole, since the changed count sits in the options inside them. Each
    // option keeps its own stock unless the map has an entry for its id, and every other field
    // must be carried over by hand: one left out would be lost from the product.
    if (!m_optionStock.isEmpty()) {
        QList<Modifier> modifiers;
        for (const Modifier& modifier : product.modifiers()) {
            QList<ModifierOption> options;
            for (const ModifierOption& option : modifier.options()) {
                options.append(ModifierOption(option.id(), option.name(), option.extraPrice(),
                                              option.trackStock(),
                                              m_optionStock.value(option.id(), option.stockQty())));
            }
            Modifier::Fields fields{.id = modifier.id(),
                                    .name = modifier.name(),
                                    .options = options,
                                    .required = modifier.required(),
                                    .selectionType = modifier.selectionType(),
                                    .min = modifier.min(),
                                    .max = modifier.max()};
            modifiers.append(Modifier(std::move(fields)));
        }
        changes.modifiers = modifiers;
    }
    return product.copyWith(changes);
}

std::optional<QList<DeliveryOrder>> DemoBackend::ownDeliveryOrders() const {
    return m_deliveryOrders;
}

QCoro::Task<PosInbox> DemoBackend::fetchOrderInbox() {
    co_return PosInbox(m_qrOrders, std::nullopt, m_deliveryOrders, std::nullopt);
}

QCoro::Task<QList<QrOrder>> DemoBackend::fetchQrInbox() {
    const QList<QrOrder> orders = m_qrOrders;
    co_return orders;
}

QCoro::Task<QList<DeliveryOrder>> DemoBackend::fetchDeliveryInbox() {
    const QList<DeliveryOrder> orders = m_deliveryOrders;
    co_return orders;
}

QCoro::Task<QrAnswer> DemoBackend::respondQrOnServer(QString orderId, bool accept, QString /*workerId*/,
                                                     std::optional<QString> /*reason*/,
                                                     std::optional<QString> /*ticketId*/) {
    // An id that is not in the list removes nothing and is still answered as done, so answering
    // twice does no harm to the list.
    m_qrOrders.removeIf([&orderId](const QrOrder& order) { return order.id() == orderId; });
    // Hands the shortened list to the model's inbox at once, without waiting for another fetch.
    m_model->inbox().updateQrInbox(m_qrOrders);
    co_return QrAnswer(InboxAnswer(true, accept ? QStringLiteral("accepted") : QStringLiteral("rejected"),
                                   std::nullopt, std::nullopt));
}

QCoro::Task<DeliveryAnswer> DemoBackend::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                              QString /*workerId*/) {
    // A taken order has already left the list, so a repeated take would otherwise be answered as
    // expired. It is accepted again and the latest ticket wins: taken for T1 and then T2, the
    // order is recorded under T2.
    if (m_takenOrders.contains(orderId)) {
        m_takenOrders.insert(orderId, ticketId);
        co_return DeliveryAnswer(InboxAnswer(true, QStringLiteral("accepted"), std::nullopt, std::nullopt));
    }
    const DeliveryAnswer answer = _deliveryChange(orderId, QStringLiteral("accepted"), kRemoveOrder);
    // An expired order must not be recorded, or the next attempt would pass the check above and be
    // accepted.
    if (answer.ok()) {
        m_takenOrders.insert(orderId, ticketId);
    }
    co_return answer;
}

QCoro::Task<DeliveryAnswer> DemoBackend::seenDeliveryOnServer(QString orderId, QString workerId) {
    // The worker id is held by reference because `_deliveryChange` calls the function before it
    // returns.
    const DeliveryChange seen = [this, &workerId](const DeliveryOrder& order) {
        return std::optional<DeliveryOrder>(_withMarks(order, workerId, false));
    };
    co_return _deliveryChange(orderId, QStringLiteral("pending"), seen);
}

QCoro::Task<DeliveryAnswer> DemoBackend::loadDeliveryOnServer(QString orderId, QString workerId) {
    // Loading leaves the order in the list with its marks; only taking or rejecting removes it.
    const DeliveryChange loaded = [this, &workerId](const DeliveryOrder& order) {
        return std::optional<DeliveryOrder>(_withMarks(order, workerId, true));
    };
    co_return _deliveryChange(orderId, QStringLiteral("pending"), loaded);
}

QCoro::Task<DeliveryAnswer> DemoBackend::rejectDeliveryOnServer(QString orderId, QString /*reason*/,
                                                                QString /*workerId*/) {
    co_return _deliveryChange(orderId, QStringLiteral("rejected"), kRemoveOrder);
}

// Runs `change` on the order with that id. An empty result removes the order and answers with
// `state`; a changed order replaces the old one in place and answers with its own status, so
// `state` goes unused then. An unknown id answers not ok and "expired" without calling `change`.
DeliveryAnswer DemoBackend::_deliveryChange(
    const QString& id, const QString& state,
    const std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>& change) {
    const auto found = std::find_if(m_deliveryOrders.begin(), m_deliveryOrders.end(),
                                    [&id](const DeliveryOrder& order) { return order.id() == id; });
    if (found == m_deliveryOrders.end()) {
        return DeliveryAnswer(InboxAnswer(false, QStringLiteral("expired"), std::nullopt, std::nullopt));
    }
    const std::optional<DeliveryOrder> changed = change(*found);
    if (!changed) {
        m_deliveryOrders.erase(found);
        return DeliveryAnswer(InboxAnswer(true, state, std::nullopt, std::nullopt));
    }
    *found = *changed;
    return DeliveryAnswer(InboxAnswer(true, codeOf(changed->status()), std::nullopt, std::nullopt));
}

// Answers a marked copy and leaves `order` as it was. The seen marks keep their first values while
// the loaded marks are overwritten each time: seen by Ana at 12:00 and loaded by Luis at 12:05,
// the order stays seen by Ana at 12:00. Loading an unseen order fills both sets with the same time
// and name.
DeliveryOrder DemoBackend::_withMarks(const DeliveryOrder& order, const QString& workerId,
                                      bool loaded) const {
    const QDateTime now = m_model->clock()->now();
    const QString name = workerName(workerId);
    const QString device = deviceNameOf(std::nullopt);
    DeliveryOrder::Fields fields = order.fields();
    fields.seenAt = fields.seenAt.value_or(now);
    fields.seenBy = fields.seenBy.value_or(name);
    fields.seenDevice = fields.seenDevice.value_or(device);
    if (loaded) {
        fields.loadedAt = now;
        fields.loadedBy = name;
        fields.loadedDevice = device;
    }
    return DeliveryOrder(std::move(fields));
}

ReceiptHeader DemoBackend::paperHeader() const {
    return ReceiptHeader(ReceiptHeader::Fields{
        .name = QStringLiteral("Restaurante Demo"),
        .legalName = QStringLiteral("Restaurante Demo SAC"),
        .ruc = QStringLiteral("20123456786"),
        .address = QStringLiteral("Av. Ejemplo 123, Lima"),
        .phone = QStringLiteral("999 000 111"),
        .footer = QStringLiteral("Gracias por su visita"),
        .logo = std::nullopt,
    });
}

} // namespace tepali
