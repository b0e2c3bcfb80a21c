/*
 * Sends a manual stock change to the backend and returns the quantity it answers with. setStock
 * builds the parameters and leaves session, time-out and failure messages to callService;
 * newQuantity then reads the answer as a number or as text.
 */
#include "tepali_data/services/stock_service.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {

namespace {

/// The new quantity: a number truncated to a whole one, or a text of digits; beyond 64 bits neither.
qint64 newQuantity(const Json& answer) {
    if (const auto number = truncatedNumber(answer)) {
        return *number;
    }
    const QString text = textOf(answer);
    bool whole = false;
    // A number gets here only when truncatedNumber gave nothing; it is not parsed as text, so
    // whole stays false and it is refused. The text " 12 " gives 12, while "12.5" or an empty text
    // leaves whole false.
    const qint64 quantity = answer.is_number() ? 0 : text.trimmed().toLongLong(&whole, 10);
    if (!whole) {
        throw FormatError(QStringLiteral("El servidor devolvió un stock que no es un número entero"), text);
    }
    return quantity;
}

} // namespace

const QString SupabaseStockService::offlineMessage =
    QStringLiteral("Sin internet: el stock se cambia con conexión");

SupabaseStockService::SupabaseStockService(std::shared_ptr<BackendClient> client,
                                           std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_limits{timeout, offlineMessage} {}

QCoro::Task<qint64> SupabaseStockService::setStock(StockChange change, QString workerId) {
    const Json params{
        {"p_kind", codeOf(change.target())},
        {"p_id", change.id()},
        {"p_mode", codeOf(change.mode())},
        {"p_quantity", change.quantity()},
        {"p_worker", workerId},
        {"p_note", jsonOrNull(change.cleanNote())},
    };
    QCoro::Task<Json> call = callService(*m_client, QStringLiteral("set_stock"), params, m_limits);
    const Json answer = co_await std::move(call);
    // The backend's figure is returned, not the quantity sent, because the backend decides the
    // result.
    co_return newQuantity(answer);
}

} // namespace tepali
