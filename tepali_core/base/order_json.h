#pragma once

#include <optional>
#include <string_view>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali::order_json {

// Readers shared by the order inboxes (QR table orders and link delivery orders). A key whose
// value has the wrong type fails the whole reading with a format error; null counts as absent.

/// The value under `key`, or none when it is missing or null.
const Json* present(const Json& object, std::string_view key);

/// A required text; `what` names the record in the error ("un pedido QR").
QString requiredText(const Json& object, std::string_view key, const char* what);

/// A text trimmed; none when absent, null or blank; a value that is not a text fails.
std::optional<QString> strictTrimmed(const Json& object, std::string_view key, const char* what);

/// A text trimmed; none when absent, blank or of any other type.
std::optional<QString> lenientTrimmed(const Json& object, std::string_view key);

/// A number truncated toward zero; none when absent or null; any other value fails.
std::optional<qint64> strictNumber(const Json& object, std::string_view key, const char* what);

/// A number truncated to whole céntimos; zero for anything else.
Money lenientCents(const Json& object, std::string_view key);

/// An ISO-8601 text as local time; none when absent or unreadable.
std::optional<QDateTime> lenientTime(const Json& object, std::string_view key);

/// The list under `key`; none when absent or null; a value that is not a list fails.
const Json* strictList(const Json& object, std::string_view key, const char* what);

/// The format error of a missing or mistyped key: "«key» no es válido en un pedido QR".
[[noreturn]] void fail(std::string_view key, const char* what);

} // namespace tepali::order_json
