#include <gtest/gtest.h>

#include <QDateTime>

#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali {
namespace {

// If these fail, a failed comparison of our values prints bytes again instead of text.
TEST(TestPrintersTest, EverydayValuesPrintAsText) {
    using ::testing::PrintToString;
    EXPECT_EQ(PrintToString(QStringLiteral("Año \"1\"\n")), R"("Año \"1\"\n")");
    EXPECT_EQ(PrintToString(QByteArray("\x1b@A\n", 4)), R"("\x1b@A\n")");
    EXPECT_EQ(PrintToString(QDateTime(QDate(2026, 3, 6), QTime(9, 5), Qt::UTC)), "2026-03-06T09:05:00.000Z");
    EXPECT_EQ(PrintToString(Money(1250)), "S/ 12.50 (1250 céntimos)");
    EXPECT_EQ(PrintToString(Json::parse(R"({"b":1,"a":[true,null]})")), R"({"b":1,"a":[true,null]})");
}

} // namespace
} // namespace tepali
