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

TEST(JsonTest, LenientReadersAcceptWhatBackendRowsCarry) {
    const Json row = Json::parse(
        R"({"blank":"  ","name":"Ana","n":150,"f":150.7,"s":" 42 ","bad":"x","neg":-3.9,"b":true,"big":1e30})");
    EXPECT_EQ(optionalText(row, "blank"), std::nullopt);
    EXPECT_EQ(optionalText(row, "name"), QStringLiteral("Ana"));
    EXPECT_EQ(optionalText(row, "n"), std::nullopt);
    EXPECT_EQ(optionalText(row, "missing"), std::nullopt);
    EXPECT_EQ(lenientWhole(row, "n"), 150);
    EXPECT_EQ(lenientWhole(row, "f"), 150);
    EXPECT_EQ(lenientWhole(row, "s"), 42);
    EXPECT_EQ(lenientWhole(row, "neg"), -3);
    EXPECT_EQ(lenientWhole(row, "bad"), std::nullopt);
    EXPECT_EQ(lenientWhole(row, "big"), std::nullopt);
    EXPECT_EQ(optionalBool(row, "b"), true);
    EXPECT_EQ(optionalBool(row, "n"), std::nullopt);
}

} // namespace
} // namespace tepali
