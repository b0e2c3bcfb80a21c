#pragma once

#include <ostream>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

// GoogleTest prints a value it cannot name as its bytes; these make a failed comparison of our
// everyday values read as text. They are found by argument-dependent lookup, so each sits in the
// namespace of its type. Every test program includes this header first (see tepali_library.cmake).

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QDateTime& time, std::ostream* out);

namespace tepali {
void PrintTo(const Money& money, std::ostream* out);
} // namespace tepali

NLOHMANN_JSON_NAMESPACE_BEGIN
void PrintTo(const tepali::Json& value, std::ostream* out);
NLOHMANN_JSON_NAMESPACE_END
