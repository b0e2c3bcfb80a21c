/*
 * Connects the back end to the services that list QR and delivery orders and answer them. Fetches
 * await the service directly, while answers to a single order pass through onServer. Each
 * coroutine copies the service's shared_ptr into its own frame first, so the service stays alive
 * across the wait whatever happens to the member. describePollFailure turns a caught exception
 * into text, and alertsWorker resolves the remembered worker id against the staff list.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/linked/server_refusal.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/services/delivery_orders_service.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/services/qr_orders_service.h"

namespace tepali {

// Empty when no id is remembered, and also when the id no longer matches anyone in m_staff. The
// lookup runs at each call, so a change to the staff list shows without storing the id again.
std::optional<PosWorker> LinkedBackend::alertsWorker() const {
    if (!m_alertsWorkerId) {
        return std::nullopt;
    }
    const auto member = std::find_if(m_staff.cbegin(), m_staff.cend(), [this](const StaffCredential& each) {
        return each.id() == *m_alertsWorkerId;
    });
    if (member == m_staff.cend()) {
        return std::nullopt;
    }
    return _posWorker(*member);
}

// Rethrows to sort the failure by its type: a StateError already carries its text, while other
// standard exceptions are put into words by describeSyncError. `error` must hold an exception,
// since rethrowing a null exception_ptr is undefined.
QString LinkedBackend::describePollFailure(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& state) {
        return state.message();
    } catch (const std::exception& other) {
        return describeSyncError(other);
    } catch (...) {
        return QStringLiteral("No se pudo sincronizar");
    }
}

QCoro::Task<PosInbox> LinkedBackend::fetchOrderInbox() {
    const std::shared_ptr<PosInboxService> inbox = m_inbox;
    auto fetch = inbox->fetch(true, true);
    co_return co_await std::move(fetch);
}

QCoro::Task<QList<QrOrder>> LinkedBackend::fetchQrInbox() {
    const std::shared_ptr<QrOrdersService> orders = m_qrOrders;
    auto fetch = orders->inbox();
    co_return co_await std::move(fetch);
}

QCoro::Task<QList<DeliveryOrder>> LinkedBackend::fetchDeliveryInbox() {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto fetch = orders->inbox();
    co_return co_await std::move(fetch);
}

// The arguments come by value because the coroutine frame then owns its copies; references could
// dangle once the caller has gone on while this waits.
QCoro::Task<QrAnswer> LinkedBackend::respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                       std::optional<QString> reason,
                                                       std::optional<QString> ticketId) {
    const std::shared_ptr<QrOrdersService> orders = m_qrOrders;
    auto respond = onServer(orders->respond(orderId, accept, workerId, reason, ticketId));
    co_return co_await std::move(respond);
}

QCoro::Task<DeliveryAnswer> LinkedBackend::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                                QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto take = onServer(orders->take(orderId, ticketId, workerId));
    co_return co_await std::move(take);
}

QCoro::Task<DeliveryAnswer> LinkedBackend::seenDeliveryOnServer(QString orderId, QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto seen = onServer(orders->seen(orderId, workerId));
    co_return co_await std::move(seen);
}

QCoro::Task<DeliveryAnswer> LinkedBackend::loadDeliveryOnServer(QString orderId, QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto load = onServer(orders->load(orderId, workerId));
    co_return co_await std::move(load);
}

QCoro::Task<DeliveryAnswer> LinkedBackend::rejectDeliveryOnServer(QString orderId, QString reason,
                                                                  QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto reject = onServer(orders->reject(orderId, reason, workerId));
    co_return co_await std::move(reject);
}

} // namespace tepali
