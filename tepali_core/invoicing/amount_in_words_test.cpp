/*
 * Checks worded amounts against full expected texts, from zero to both ends of the qint64 range. A
 * table drives soles(), and a second test calls number() directly at and just beyond the limits of
 * the word tables.
 */
#include "tepali_core/invoicing/amount_in_words.h"

#include <limits>

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(AmountInWordsTest, WritesSolesInSpanishWords) {
    // Amounts are in cents, so 2'100'000 is 21 000 soles. The rows cover the irregular spots: CIEN
    // against CIENTO, UN before MIL and MILLONES, groups that are zero, a dropped sign and padded
    // céntimos.
    const struct {
        qint64 cents;
        const char* words;
    } cases[] = {
        {0, "CERO CON 00/100 SOLES"},
        {100, "UNO CON 00/100 SOLES"},
        {2100, "VEINTIUNO CON 00/100 SOLES"},
        {2'100'000, "VEINTIÚN MIL CON 00/100 SOLES"},
        {10'000'000, "CIEN MIL CON 00/100 SOLES"},
        {10'010'000, "CIEN MIL CIEN CON 00/100 SOLES"},
        {100'100'000, "UN MILLÓN MIL CON 00/100 SOLES"},
        {3'100'000'000, "TREINTA Y UN MILLONES CON 00/100 SOLES"},
        {-1050, "DIEZ CON 50/100 SOLES"},
        {123'456'705,
         "UN MILLÓN DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON 05/100 SOLES"},
        {10'100, "CIENTO UNO CON 00/100 SOLES"},
        {10'100'000, "CIENTO UN MIL CON 00/100 SOLES"},
        {16'00, "DIECISÉIS CON 00/100 SOLES"},
        {30'00, "TREINTA CON 00/100 SOLES"},
        {99, "CERO CON 99/100 SOLES"},
        {22'122'100'000, "DOSCIENTOS VEINTIÚN MILLONES DOSCIENTOS VEINTIÚN MIL CON 00/100 SOLES"},
        {99'999'999'999,
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
         "CON 99/100 SOLES"},
        // Beyond the word tables the soles are written in digits.
        {100'000'000'000, "1000000000 CON 00/100 SOLES"},
        {-100'000'000'005, "1000000000 CON 05/100 SOLES"},
        {std::numeric_limits<qint64>::max(), "92233720368547758 CON 07/100 SOLES"},
        {std::numeric_limits<qint64>::min(), "92233720368547758 CON 08/100 SOLES"},
    };
    for (const auto& c : cases) {
        // The amount in cents is printed on failure, which tells the rows apart.
        EXPECT_EQ(AmountInWords::soles(Money(c.cents)), QString::fromUtf8(c.words)) << c.cents;
    }
}

TEST(AmountInWordsTest, NumberOutsideTheTablesIsWrittenInDigits) {
    EXPECT_EQ(AmountInWords::number(1), QStringLiteral("UNO"));
    EXPECT_EQ(AmountInWords::number(1'000'000), QString::fromUtf8("UN MILLÓN"));
    // Unlike soles(), which writes CERO, number() gives zero as a digit.
    EXPECT_EQ(AmountInWords::number(0), QStringLiteral("0"));
    EXPECT_EQ(AmountInWords::number(1'000'000'000), QStringLiteral("1000000000"));
}

} // namespace
} // namespace tepali
