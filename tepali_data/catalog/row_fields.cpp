/*
 * Reads single fields from a JSON row, with strictness chosen by the caller. Most readers go
 * through valueOf, which turns a missing key or a non-object row into null, so whole, active and
 * isTrue fall back to a default, while text and typeFailure raise errors that name the key.
 */
#include "tepali_data/catalog/row_fields.h"

#include <cmath>

#include "tepali_core/base/errors.h"

namespace tepali::row_fields {
namespace {

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

} // namespace

Json valueOf(const Json& row, std::string_view key) {
    if (!row.is_object()) {
        return Json();
    }
    const auto it = row.find(key);
    return it == row.end() ? Json() : *it;
}

QString text(const Json& row, std::string_view key) {
    const auto value = exactText(row, key);
    if (!value) {
        throw FormatError(QStringLiteral("Falta «") + keyText(key) +
                          QStringLiteral("» en una fila del catálogo"));
    }
    return *value;
}

qint64 whole(const Json& row, std::string_view key) {
    const Json value = valueOf(row, key);
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? qint64(value.get<quint64>()) : value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bound sits just under 2^63 (about 9.223e18), so the cast cannot overflow; -2.7 gives
        // -2.
        return std::isfinite(number) && std::fabs(number) < 9.2e18 ? qint64(std::trunc(number)) : 0;
    }
    if (value.is_string()) {
        bool ok = false;
        // Surrounding blanks are dropped first: " 42 " gives 42, while "12.5" does not parse and
        // gives 0.
        const qint64 number = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        return ok ? number : 0;
    }
    return 0;
}

bool active(const Json& row) {
    // A missing key arrives as null, which differs from false, so the row counts as active.
    return valueOf(row, "active") != Json(false);
}

bool isTrue(const Json& row, std::string_view key) {
    return valueOf(row, key) == Json(true);
}

void typeFailure(std::string_view key) {
    throw JsonTypeError(QStringLiteral("«") + keyText(key) +
                        QStringLiteral("» no es válido en una fila del catálogo"));
}

} // namespace tepali::row_fields
