/*
 * Translates between the app's payment methods and the mirrored rows of the business, in both
 * directions. The constructor keeps the rows in their order for the scans by code and by id, and
 * adds an index by id for direct lookups. The rows are not changed afterwards, so the list and the
 * index stay in step.
 */
#include "tepali_data/operations/payment_method_rows.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

PaymentKind kindAt(const Json& row, const char* key) {
    return paymentKindFromCode(exactText(row, key).value_or(QString()));
}

} // namespace

PaymentMethodRows::PaymentMethodRows(QList<Json> rows)
    : m_rows(std::move(rows)) {
    for (const Json& row : std::as_const(m_rows)) {
        if (const auto id = row.is_object() ? exactText(row, "id") : std::nullopt) {
            // Inserting a repeated id replaces the earlier row, so the last one wins here, while
            // methodOf stops at the first.
            m_lastById.insert(*id, row);
        }
    }
}

QString PaymentMethodRows::idOf(const PaymentMethod& method) const {
    const Json* chosen = nullptr;
    for (const Json& row : m_rows) {
        if (!row.is_object() || exactText(row, "code") != method.code()) {
            continue;
        }
        // Kept before the active test, so an inactive row remains as the fallback when no later
        // row is active.
        chosen = &row;
        // Just a literal false counts as inactive; a missing or null "active" ends the search.
        if (row.value("active", Json()) != Json(false)) {
            break;
        }
    }
    const auto id = chosen ? exactText(*chosen, "id") : std::nullopt;
    if (!id) {
        throw StateError(
            QStringLiteral("El método de pago «%1» no está configurado en este negocio").arg(method.name()));
    }
    return *id;
}

PaymentMethod PaymentMethodRows::methodOf(const Json& row) const {
    const auto methodId = row.is_object() ? exactText(row, "payment_method_id") : std::nullopt;
    for (const Json& mirrored : m_rows) {
        // Without the test of methodId, a mirrored row lacking an id would equal an absent one,
        // since two empty optionals compare equal.
        if (methodId && mirrored.is_object() && exactText(mirrored, "id") == methodId) {
            return PaymentMethod(exactText(mirrored, "code").value_or(QStringLiteral("desconocido")),
                                 exactText(mirrored, "name").value_or(QStringLiteral("Método")),
                                 kindAt(mirrored, "kind"));
        }
    }
    if (const auto code = row.is_object() ? exactText(row, "local_method_code") : std::nullopt) {
        return PaymentMethod(*code, exactText(row, "local_method_name").value_or(*code),
                             kindAt(row, "local_method_kind"));
    }
    return PaymentMethod::unknown();
}

Json PaymentMethodRows::rowWithId(const QString& id) const {
    return m_lastById.value(id, Json());
}

} // namespace tepali
