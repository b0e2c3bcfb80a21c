/*
 * Checks that key order and non-ASCII letters survive dumping and parsing, and that the nesting
 * limit is exact. The helper `nested` builds balanced brackets of a chosen depth, used on both
 * sides of the limit.
 */
#include "tepali_core/base/json.h"

#include <string>

#include <gtest/gtest.h>

#include "testing/small_stack.h"

namespace tepali {
namespace {

TEST(JsonTest, KeepsKeyOrderAndConvertsText) {
    Json row;
    row["z"] = QStringLiteral("Ñandú");
    row["a"] = 1;
    // "z" was added first and must stay first; a map sorted by key would write "a" before it.
    EXPECT_EQ(dumpJson(row), QStringLiteral(R"({"z":"Ñandú","a":1})"));
    EXPECT_EQ(parseJson(dumpJson(row))->at("z").get<QString>(), QStringLiteral("Ñandú"));
    EXPECT_FALSE(parseJson(QStringLiteral("{no")).has_value());
}

std::string nested(int levels, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// Text nested deeper than any record ends the process while it is built, on a 1 MB stack; it must
// be refused like any other text that is not JSON.
TEST(JsonTest, RefusesTextNestedDeeperThanTheLimit) {
    test::runOnSmallStack([] {
        for (const int levels : {kMaxJsonDepth + 1, 100, 10'000, 200'000}) {
            // The outer object is one level itself, so `nested` gets one fewer: the first case is
            // 65 levels deep in all.
            const std::string deep = R"({"x":)" + nested(levels - 1) + R"(,"v":3})";
            EXPECT_FALSE(parseJson(QString::fromStdString(deep))) << levels;
            EXPECT_FALSE(parseJson(QByteArrayView(deep.data(), qsizetype(deep.size())))) << levels;
        }
        const std::string objects = nested(200'000, R"({"a":)", "}");
        EXPECT_FALSE(parseJson(QByteArrayView(objects.data(), qsizetype(objects.size()))));
    });
}

TEST(JsonTest, ReadsTextAtTheLimitAndBracketsInsideStrings) {
    const std::string limit = nested(kMaxJsonDepth);
    EXPECT_TRUE(parseJson(QString::fromStdString(limit)));
    // The escaped quote must not end its string, and the escaped backslash must not hide the
    // closing quote.
    const QString quoted = QStringLiteral(R"({"a":"[[[{{{\"[[[{{","b":"]]]}\\"})");
    const auto read = parseJson(quoted);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at("b").get<QString>(), QStringLiteral("]]]}\\"));
}

} // namespace
} // namespace tepali
