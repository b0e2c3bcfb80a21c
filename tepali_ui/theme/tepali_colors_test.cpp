#include "tepali_ui/theme/tepali_colors.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

TEST(TepaliColorsTest, CategoryColoursAreMutedOrShownAsStoredOrGrey) {
    const struct {
        const char* stored;
        QRgb shown;
    } cases[] = {
        {" #0e7490 ", 0xFF2D6A80},                         // trimmed and upper-cased before the table
        {"#6D4AE0", 0xFF5B4B9A},   {"0E7490", 0xFF0E7490}, // without "#" it is no table entry: shown as it is
        {"#123456", 0xFF123456},   {"#123", 0xFF6B6876},   // three digits
        {"#1234567", 0xFF6B6876},                          // seven digits
        {"#12345G", 0xFF6B6876},                           // not a hexadecimal digit
        {"0x1234", 0xFF6B6876},                            // a number prefix is no colour
        {"", 0xFF6B6876},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TepaliColors::category(QString::fromUtf8(c.stored)).rgba(), c.shown) << c.stored;
    }
}

TEST(TepaliColorsTest, FromHexNamesTheBadText) {
    try {
        TepaliColors::fromHex(QStringLiteral("#ABC"));
        FAIL() << "three digits read as a colour";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Color inválido"));
        EXPECT_EQ(error.source(), QStringLiteral("#ABC"));
    }
    EXPECT_THROW(TepaliColors::fromHex(QStringLiteral("12 456")), FormatError);
    EXPECT_EQ(TepaliColors::fromHex(QStringLiteral("#ff0000")).rgba(), 0xFFFF0000);
}

} // namespace
} // namespace tepali
