#include "tepali_core/base/json.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(JsonTest, KeepsKeyOrderAndConvertsText) {
    Json row;
    row["z"] = QStringLiteral("Ñandú");
    row["a"] = 1;
    EXPECT_EQ(dumpJson(row), QStringLiteral(R"({"z":"Ñandú","a":1})"));
    EXPECT_EQ(parseJson(dumpJson(row))->at("z").get<QString>(), QStringLiteral("Ñandú"));
    EXPECT_FALSE(parseJson(QStringLiteral("{no")).has_value());
}

} // namespace
} // namespace tepali
