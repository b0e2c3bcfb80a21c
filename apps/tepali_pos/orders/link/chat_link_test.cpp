#include "apps/tepali_pos/orders/link/chat_link.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(CustomerChatLink, KeepsOnlyDigitsAndMarksNineAsPeruvian) {
    const QString base = QStringLiteral("https://wa.me/");
    struct Case {
        QString phone;
        QString link;
    };
    const QList<Case> cases = {
        {QStringLiteral("987654321"), QStringLiteral("https://wa.me/51987654321")},
        {QStringLiteral("987 654 321"), QStringLiteral("https://wa.me/51987654321")},
        {QStringLiteral("+51 987-654-321"), QStringLiteral("https://wa.me/51987654321")},
        {QStringLiteral("(1) 427-1234"), QStringLiteral("https://wa.me/14271234")},
        {QStringLiteral("+34 612 345 678"), QStringLiteral("https://wa.me/34612345678")},
        // Characters that would make another address: the query, the path, the fragment.
        {QStringLiteral("987654321?text=hola"), QStringLiteral("https://wa.me/51987654321")},
        {QStringLiteral("../987&x=1#a"), QStringLiteral("https://wa.me/9871")},
        // Digits of other scripts are not the ASCII digits a chat address takes.
        {QStringLiteral("\u0669\u0668\u0667 654 321"), QStringLiteral("https://wa.me/654321")},
        {QString(), QStringLiteral("https://wa.me/")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(customerChatLink(base, c.phone), c.link) << c.phone.toStdString();
    }
}

} // namespace
} // namespace tepali
