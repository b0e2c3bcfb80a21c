#pragma once

#include <QString>

#include "tepali_core/base/money.h"

namespace tepali {

/// The Spanish amount in words printed after "SON: " on electronic documents.
namespace AmountInWords {

/// The whole soles of the amount's absolute value in words ("CERO" for none), " CON ", the two-digit
/// céntimos and "/100 SOLES". Soles beyond the word tables (above 999 999 999) are written in digits.
QString soles(Money amount);

/// 1 to 999 999 999 in upper-case Spanish words, with "UN" before MIL and MILLONES ("VEINTIÚN MIL");
/// any other value in digits.
QString number(qint64 value);

} // namespace AmountInWords

} // namespace tepali
