#include "tepali_data/backend/answer_json.h"

#include <string>

#include <gtest/gtest.h>

#include "testing/small_stack.h"

namespace tepali {
namespace {

std::string nested(int levels) {
    return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']');
}

/// `inner` as the value of `levels` nested objects.
std::string inObjects(int levels, const std::string& inner) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"a":)";
    }
    return text + inner + std::string(std::size_t(levels), '}');
}

std::optional<AnswerJson> read(const std::string& text) {
    return parseAnswerJson(QByteArrayView(text.data(), qsizetype(text.size())));
}

TEST(AnswerJsonTest, ReadsAnOrdinaryAnswerAsTheParserDoes) {
    const std::string text =
        R"({"b":1,"a":[1.5,-2,18446744073709551615,"x\"y",null,true,{}],"b":{"c":[]},"d":"ñ"})";

    const std::optional<AnswerJson> answer = read(text);

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value, Json::parse(text));
    EXPECT_EQ(answer->value.dump(), Json::parse(text).dump());
    EXPECT_TRUE(answer->leftOut.isEmpty());
}

// Each row counts its depth from the answer's top: the limit itself is read, one level more is
// a row too deep, wherever in the row it is and however deep it goes.
TEST(AnswerJsonTest, LeavesOutOnlyTheRowsThatNestTooDeep) {
    const struct {
        const char* name;
        std::string text;
        std::string expected;
        int dropped;
    } cases[] = {
        {"a row at the limit", "[" + nested(kMaxJsonDepth - 1) + "]", "[" + nested(kMaxJsonDepth - 1) + "]",
         0},
        {"a row one level deeper", "[" + nested(kMaxJsonDepth) + R"(,{"id":2}])", R"([{"id":2}])", 1},
        {"a page's rows",
         R"({"watermark":"9","rows":[{"entity":"tickets","row":{"id":"t1","x":)" + nested(20'000) +
             R"(,"y":1}},{"entity":"tickets","row":{"id":"t2"}}],"more":true})",
         R"({"watermark":"9","rows":[{"entity":"tickets","row":{"id":"t2"}}],"more":true})", 1},
        {"every row of a list", "[" + nested(100) + "," + nested(100) + "]", "[]", 2},
        {"each list on its own", R"({"qr":[)" + nested(70) + R"(],"delivery":[{"id":"d1"}]})",
         R"({"qr":[],"delivery":[{"id":"d1"}]})", 1},
        {"a row whose own lists nest deep", R"([{"id":1,"tags":[[)" + nested(80) + R"(]]},{"id":3}])",
         R"([{"id":3}])", 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::optional<AnswerJson> answer = read(each.text);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->value, Json::parse(each.expected));
        EXPECT_EQ(answer->leftOut.size(), each.dropped);
    }
}

// A reader pages past a row it could not read by what is known of it: the plain values at the row's
// top, read before the deep part or after it, and nothing of what the row nests.
TEST(AnswerJsonTest, KeepsThePlainValuesAtTheTopOfARowLeftOut) {
    const struct {
        const char* name;
        std::string text;
        std::string leftOut;
    } cases[] = {
        {"before and after the deep part",
         R"([{"id":"p1","sync_seq":7,"tags":)" + nested(100) +
             R"(,"name":"Lomo","price":{"x":1},"on":true}])",
         R"({"id":"p1","sync_seq":7,"name":"Lomo","on":true})"},
        {"inside a page's object", R"({"rows":[{"entity":"t","row":)" + nested(100) + R"(,"seq":3}]})",
         R"({"entity":"t","seq":3})"},
        {"a row that is a list", "[" + nested(kMaxJsonDepth) + "]", "{}"},
        {"a row opened past the limit", inObjects(kMaxJsonDepth - 1, R"([{"id":1,"s":[2]}])"), R"({"id":1})"},
        {"a row deep from its first member", R"([{"a":)" + nested(100) + R"(,"sync_seq":"12","b":null}])",
         R"({"sync_seq":"12","b":null})"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::optional<AnswerJson> answer = read(each.text);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->leftOut.size(), 1);
        EXPECT_EQ(answer->leftOut.constFirst().dump(), each.leftOut);
    }
}

TEST(AnswerJsonTest, RefusesTextTooDeepOutsideAListOrNotJson) {
    std::string objects;
    for (int i = 0; i < kMaxJsonDepth + 1; ++i) {
        objects += R"({"a":)";
    }
    objects += "1" + std::string(std::size_t(kMaxJsonDepth + 1), '}');
    const std::string refused[] = {
        objects,
        R"({"rows":[1,)",
        // The skipped row is still read as text: a fault in it or after it is no JSON.
        "[" + std::string(100, '[') + "1,}" + std::string(101, ']'),
        "[" + nested(100) + ",}",
        "[1] 2",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(read(text)) << text.substr(0, 80);
    }
}

// On a 1 MB stack, as the main thread's on Windows: nothing of a deep row may cost stack.
TEST(AnswerJsonTest, ReadsPastRowsOfAnyDepthOnASmallStack) {
    test::runOnSmallStack([] {
        for (const int levels : {10'000, 200'000}) {
            std::string objects;
            for (int i = 0; i < levels; ++i) {
                objects += R"({"a":)";
            }
            objects += "1" + std::string(std::size_t(levels), '}');
            const std::optional<AnswerJson> answer =
                read(R"({"rows":[)" + nested(levels) + "," + objects + R"(,{"id":1}]})");
            ASSERT_TRUE(answer) << levels;
            EXPECT_EQ(answer->value, Json::parse(R"({"rows":[{"id":1}]})")) << levels;
            EXPECT_EQ(answer->leftOut.size(), 2) << levels;
        }
    });
}

} // namespace
} // namespace tepali
