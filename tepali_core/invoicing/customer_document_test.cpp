/*
 * Checks, over tables of sample numbers, how Peruvian document numbers are normalised, validated
 * and matched to a type. PeruRuc::isValid is tried alone first, then problemWith, which answers
 * with no value or with the Spanish text of the problem, and last the code, label and guessing
 * functions. The tests share no state, so their order does not matter.
 */
#include "tepali_core/invoicing/customer_document.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// The check digit is 11 minus the remainder of the weighted sum by 11, where a result of 10 is
// written 0 and 11 is written 1; 20000000010 and 17000000001 pin these two cases. For 10000000006
// the sum is 5, so the digit is 11 - 5 = 6.
TEST(PeruRucTest, ChecksPrefixLengthAndCheckDigit) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"20607531189", true}, // weighted sum 145, remainder 2, check digit 9
        {"20607531188", false},
        {"20607531180", false},
        {"30607531189", false}, // unknown prefix
        {"2060753118", false},  // ten digits
        {"206075311890", false},
        {" 20607531189 ", true},
        {"17000000001", true}, // sum 33, a multiple of 11: check digit 1
        {"17000000000", false},
        {"20000000010", true}, // sum 12, remainder 1: check digit 0
        {"20000000011", false},
        {"10000000006", true},
        {"15000000008", true},
        {"16000000009", false}, // sum 29, remainder 7: check digit 4
        {"16000000004", true},
        {"2060753118x", false},
        {"2060753118٩", false}, // a digit of another script
        {"", false},
    };
    for (const auto& c : cases) {
        // fromUtf8 turns the digit of the other script into one character, so that row has the
        // right length and must fail on the digit itself.
        EXPECT_EQ(PeruRuc::isValid(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
}

// Spaces and tabs are dropped before the check, but a hyphen is not: "ab-1234" has seven
// characters, within 5 to 12, and still fails, as does "ñb12345" for its letter. The card rows try
// 7, 12 and 13 characters around the upper and lower limits.
TEST(CustomerDocTypeTest, ProblemWithNormalisedNumbers) {
    const struct {
        CustomerDocType type;
        const char* number;
        std::optional<const char*> problem;
    } cases[] = {
        {CustomerDocType::dni, "4567 1234", std::nullopt},
        {CustomerDocType::dni, " 45671234\t", std::nullopt},
        {CustomerDocType::dni, "4567123", "El DNI tiene 8 dígitos"},
        {CustomerDocType::dni, "456712345", "El DNI tiene 8 dígitos"},
        {CustomerDocType::dni, "4567123a", "El DNI tiene 8 dígitos"},
        {CustomerDocType::ruc, "206 0753 1189", std::nullopt},
        {CustomerDocType::ruc, "20607531188", "El RUC no es válido: revisa los 11 dígitos"},
        {CustomerDocType::passport, "ab-1234", "El pasaporte tiene de 5 a 12 caracteres"},
        {CustomerDocType::passport, "ab1234", std::nullopt},
        {CustomerDocType::passport, "ab12", "El pasaporte tiene de 5 a 12 caracteres"},
        {CustomerDocType::passport, "ñb12345", "El pasaporte tiene de 5 a 12 caracteres"},
        {CustomerDocType::foreignerCard, "ABC1234", "El carné de extranjería tiene de 8 a 12 caracteres"},
        {CustomerDocType::foreignerCard, "ABC123456789", std::nullopt},
        {CustomerDocType::foreignerCard, "ABC1234567890",
         "El carné de extranjería tiene de 8 a 12 caracteres"},
    };
    for (const auto& c : cases) {
        const auto problem = problemWith(c.type, QString::fromUtf8(c.number));
        if (c.problem) {
            EXPECT_EQ(problem, QString::fromUtf8(*c.problem)) << c.number;
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.number;
        }
    }
}

TEST(CustomerDocTypeTest, CodesLabelsAndGuesses) {
    EXPECT_EQ(normalizeDocNumber(QStringLiteral(" ab 12\n3 ")), QStringLiteral("AB123"));
    EXPECT_EQ(tryFromCode<CustomerDocType>(QStringLiteral("6")), CustomerDocType::ruc);
    EXPECT_EQ(tryFromCode<CustomerDocType>(QStringLiteral("4")), CustomerDocType::foreignerCard);
    // Codes match as text, not as numbers, so a leading zero names no type.
    EXPECT_EQ(tryFromCode<CustomerDocType>(QStringLiteral("06")), std::nullopt);
    EXPECT_EQ(codeOf(CustomerDocType::passport), QStringLiteral("7"));
    EXPECT_EQ(labelOf(CustomerDocType::foreignerCard), QStringLiteral("Carné de extranjería"));
    EXPECT_EQ(valuesOf<CustomerDocType>().size(), 4);

    EXPECT_EQ(PeruDocuments::guessType(QStringLiteral(" 45671234 ")), CustomerDocType::dni);
    EXPECT_EQ(PeruDocuments::guessType(QStringLiteral("456712345")), std::nullopt);
    // The guess goes by the count of digits, not by the check digit: this number is taken for a
    // RUC although isValid refuses it.
    EXPECT_EQ(PeruDocuments::guessType(QStringLiteral("20607531188")), CustomerDocType::ruc);
    EXPECT_EQ(PeruDocuments::guessType(QStringLiteral("ABCD1234")), std::nullopt);
}

} // namespace
} // namespace tepali
