/*
 * Builds a customer's chat address from a base and a typed phone number.
 */
#include "apps/tepali_pos/orders/link/chat_link.h"

namespace tepali {

namespace {

constexpr qsizetype kMobileDigits = 9;

} // namespace

QString customerChatLink(const QString& base, const QString& phone) {
    QString digits;
    for (const QChar c : phone) {
        // `QChar::isDigit` would also accept the digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    if (digits.size() == kMobileDigits) {
        digits.prepend(QStringLiteral("51"));
    }
    return base + digits;
}

} // namespace tepali
