/*
 * Checks how a logo reads its dots, which sizes and byte counts its constructor refuses, and what
 * survives a trip through JSON. A small 9 × 2 logo is used because its rows do not fill whole
 * bytes, which brings out mistakes in padding.
 */
#include "tepali_core/printing/papers/receipt_logo.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

TEST(ReceiptLogoTest, ReadsDotsMostSignificantBitFirst) {
    // 9 × 2: two bytes per row; dot (8, 1) is bit 7 of the fourth byte.
    const ReceiptLogo logo(9, 2, QByteArray::fromHex("80007f80"));
    EXPECT_EQ(logo.rowBytes(), 2);
    // The first row is 80 00, so only dot 0 is dark. The second is 7f 80: dot 0 is light, dots 1
    // to 8 are dark.
    EXPECT_TRUE(logo.isDark(0, 0));
    EXPECT_FALSE(logo.isDark(1, 0));
    EXPECT_FALSE(logo.isDark(8, 0));
    EXPECT_FALSE(logo.isDark(0, 1));
    EXPECT_TRUE(logo.isDark(1, 1));
    EXPECT_TRUE(logo.isDark(8, 1));
}

TEST(ReceiptLogoTest, ConstructorChecksSizeBeforeBytes) {
    // The 8 × 241 case has a wrong byte count as well, yet expects the size message, which proves
    // the order of the checks. The 385 case has the right 49 bytes, so only its width is at fault.
    const struct {
        int width;
        int height;
        int bytes;
        const char* message;
    } cases[] = {
        {0, 1, 5, "El logo debe medir hasta 384 × 240 puntos"},
        {385, 1, 49, "El logo debe medir hasta 384 × 240 puntos"},
        {8, 241, 1, "El logo debe medir hasta 384 × 240 puntos"},
        {9, 2, 3, "Los puntos del logo no corresponden a su tamaño"},
        {9, 2, 5, "Los puntos del logo no corresponden a su tamaño"},
    };
    for (const auto& c : cases) {
        try {
            ReceiptLogo(c.width, c.height, QByteArray(c.bytes, '\0'));
            ADD_FAILURE() << c.width << "x" << c.height << " accepted";
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
    // The largest logo allowed: 384 / 8 = 48 bytes in each of 240 rows.
    EXPECT_NO_THROW(ReceiptLogo(384, 240, QByteArray(48 * 240, '\xff')));
}

TEST(ReceiptLogoTest, JsonRoundTripsAndRefusesMalformedValues) {
    const ReceiptLogo logo(9, 2, QByteArray::fromHex("80007f80"));
    EXPECT_EQ(dumpJson(logo.toJson()), QStringLiteral(R"({"width":9,"height":2,"bits":"gAB/gA=="})"));
    EXPECT_EQ(ReceiptLogo::fromJson(logo.toJson()), logo);
    // Here the object is wrapped as text inside a JSON string, the other form that fromJson
    // accepts.
    EXPECT_EQ(ReceiptLogo::fromJson(Json(dumpJson(logo.toJson()).toStdString())), logo);

    const std::string bits384 = QByteArray(48, '\0').toBase64().toStdString();
    // A number written as 384.0 is still whole and must be accepted, unlike 384.5 below.
    EXPECT_TRUE(
        ReceiptLogo::fromJson(Json::parse(R"({"width":384.0,"height":1,"bits":")" + bits384 + "\"}")));
    for (const std::string& json : {
             R"({"width":384.5,"height":1,"bits":")" + bits384 + "\"}",
             std::string(R"({"width":385,"height":1,"bits":"AA=="})"),
             std::string(R"({"width":0,"height":1,"bits":""})"),
             std::string(R"({"width":9,"height":2,"bits":"gAB/gAA="})"), // one byte too many
             std::string(R"({"width":9,"height":2,"bits":"gAB/g!=="})"),
             std::string(R"({"width":"9","height":2,"bits":"gAB/gA=="})"),
             std::string(R"({"width":9,"height":2})"),
             std::string(R"("{no json")"),
             std::string(R"([9,2])"),
         }) {
        EXPECT_FALSE(ReceiptLogo::fromJson(Json::parse(json))) << json;
    }
}

} // namespace
} // namespace tepali
