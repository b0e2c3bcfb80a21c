/*
 * Checks the QR encoder from the outside and from within. Whole symbols are painted as pixels and
 * handed to a separate reader, which must return the original bytes. The tables, the field
 * arithmetic and the matrix are compared with literal values, and the penalty with a slow recount
 * written here. The mask test then repeats the encoder's steps, choosing by that recount, and
 * expects the same modules.
 */
#include "tepali_core/qr/qr_code.h"

#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/qr/private/qr_codewords.h"
#include "tepali_core/qr/private/qr_galois.h"
#include "tepali_core/qr/private/qr_matrix.h"
#include "tepali_core/qr/private/qr_tables.h"
#include "tepali_core/printing/testing/qr_reader.h"

namespace tepali {
namespace {

// Inverts size = 4 × version + 17: 45 modules give version 7.
int versionOf(const QrCode& code) {
    return (code.size() - 17) / 4;
}

// A picture of the symbol as a reader sees it: the four-module light margin and `scale` pixels a
// module.
std::optional<QByteArray> qrRead(const QrCode& code, int scale) {
    // Version 1 at scale 3 is (21 + 8) × 3 = 87 pixels wide. Pixels 0 to 11 fall in modules -4 to
    // -1, the margin, and pixel 12 begins module 0. The range test below makes the margin light
    // and keeps isDark from being asked for a module outside the symbol.
    const int side = (code.size() + 8) * scale;
    return test::readQrCode(side, side, [&](int x, int y) {
        const int row = y / scale - 4;
        const int column = x / scale - 4;
        return row >= 0 && row < code.size() && column >= 0 && column < code.size() &&
               code.isDark(row, column);
    });
}

// Appends whole patterns, then cuts to the exact length. The pattern must be non-empty ASCII, so
// that one character is one UTF-8 byte and the count asked for is the count encoded.
QString repeated(const char* pattern, int bytes) {
    QByteArray result;
    while (result.size() < bytes) {
        result += pattern;
    }
    return QString::fromLatin1(result.left(bytes));
}

// An independent reader must get back exactly the UTF-8 bytes of every text, and each text must
// take the smallest version that holds it.
TEST(QrCodeTest, ZbarReadsEveryTextBackInTheExpectedVersion) {
    struct Case {
        QString text;
        int version;
    };
    // Versions follow bytes, not characters: eight letters ñ take 16 bytes, which is over the 14
    // of version 1, so they need version 2.
    std::vector<Case> cases = {
        {QString(), 1},
        {QStringLiteral("A"), 1},
        {QString::fromUtf8("Año nuevo: café, ají, pingüino, ÑANDÚ ¿sí? ¡no! «ok» 25° 2×3"), 5}, // 73 bytes
        {QString(8, QChar(0x00F1)), 2},
        {QStringLiteral("20601234567|01|F001|00000123|4.58|30.00|2026-12-14|6|20100066603|"
                        "qK3x8R2mN1pL7vT0wY5zA9bC4dE=|"),
         6}, // 94 bytes
        {QStringLiteral("https://www.google.com/maps/search/?api=1&query=-12.046374,-77.042793"),
         5}, // 69 bytes
    };
    // Written out instead of taken from byteCapacity, so that an error in the tables cannot also
    // change the expectation.
    const int capacities[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    for (int version = 1; version <= 10; ++version) {
        const int capacity = capacities[version - 1];
        cases.push_back({repeated("Lomo saltado 0123456789 ", capacity), version});
        // Each version is tested full and, one byte further, as the next version. Version 10 has
        // no next one; its overflow is tested below.
        if (version < 10) {
            cases.push_back({repeated("ceviche-mixto/", capacity + 1), version + 1});
        }
    }

    for (const Case& c : cases) {
        const QrCode code = QrCode::encode(c.text);
        EXPECT_EQ(versionOf(code), c.version) << c.text.toStdString();
        EXPECT_EQ(qrRead(code, 3), c.text.toUtf8()) << c.text.toStdString();
    }
}

TEST(QrCodeTest, RefusesTextsOverTheCapacityOfVersionTen) {
    for (const int bytes : {214, 1000}) {
        // Caught by hand because the byte count and the message carried by the exception are
        // checked, not just its type.
        try {
            QrCode::encode(repeated("x", bytes));
            FAIL() << bytes << " bytes were encoded";
        } catch (const QrTooLongException& error) {
            EXPECT_EQ(error.byteCount(), bytes);
            EXPECT_EQ(error.message(),
                      QString::fromUtf8("El texto es muy largo para un código QR (%1 bytes)").arg(bytes));
        }
    }
    // 107 letters ñ are 214 bytes although only 107 characters.
    EXPECT_THROW(QrCode::encode(QString(107, QChar(0x00F1))), QrTooLongException);
}

TEST(QrCodeTest, SameTextGivesIdenticalModules) {
    const QString text = QString::fromUtf8("Pollo a la brasa ¼ con papas");
    EXPECT_EQ(QrCode::encode(text).modules(), QrCode::encode(text).modules());
}

TEST(QrTablesTest, CapacitiesAndVersionChoiceFollowTheStandard) {
    const int capacities[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    const int dataCodewords[] = {16, 28, 44, 64, 86, 108, 124, 154, 182, 216};
    // Data plus error correction over all blocks: version 10 has 4 × 43 + 1 × 44 = 216 data
    // codewords and 5 × 26 = 130 more, 346 in total.
    const int totalCodewords[] = {26, 44, 70, 100, 134, 172, 196, 242, 292, 346};
    for (int version = 1; version <= 10; ++version) {
        EXPECT_EQ(qr::byteCapacity(version), capacities[version - 1]) << version;
        EXPECT_EQ(qr::blockLayout(version).dataCodewords(), dataCodewords[version - 1]) << version;
        EXPECT_EQ(qr::blockLayout(version).totalCodewords(), totalCodewords[version - 1]) << version;
        EXPECT_EQ(qr::versionFor(capacities[version - 1]), version);
        EXPECT_EQ(qr::versionFor(capacities[version - 1] + 1), version == 10 ? 0 : version + 1);
    }
    // An empty text still needs a symbol for its mode and count bits.
    EXPECT_EQ(qr::versionFor(0), 1);
}

TEST(QrTablesTest, FormatAndVersionBitsMatchTheStandardsTables) {
    const std::uint16_t format[] = {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0};
    for (int mask = 0; mask < 8; ++mask) {
        EXPECT_EQ(qr::formatBits(mask), format[mask]) << mask;
    }
    EXPECT_EQ(qr::versionBits(7), 0x07C94U);
    EXPECT_EQ(qr::versionBits(8), 0x085BCU);
    EXPECT_EQ(qr::versionBits(9), 0x09A99U);
    EXPECT_EQ(qr::versionBits(10), 0x0A4D3U);
}

TEST(QrTablesTest, GaloisFieldProducts) {
    const qr::Galois& field = qr::Galois::shared();
    // Products are reduced by 0x11D: 2 × 0x80 is 0x100, which becomes 0x1D, and 2 × 0x8E is 0x11C,
    // which becomes 1. The pair with 0 matters because zero has no logarithm to add.
    const struct {
        int a, b, product;
    } cases[] = {
        {0, 7, 0},          {1, 0x53, 0x53},    {2, 0x80, 0x1D},    {0x02, 0x02, 0x04},
        {0x53, 0xCA, 0x8F}, {0xFF, 0xFF, 0xE2}, {0x8E, 0x02, 0x01},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field.multiply(c.a, c.b), c.product) << c.a << " × " << c.b;
        EXPECT_EQ(field.multiply(c.b, c.a), c.product);
    }
    EXPECT_EQ(field.exp(255), 1);
    EXPECT_EQ(field.exp(8), 0x1D);
    // Starts at 1, as 0 is no power of the generator.
    for (int value = 1; value < 256; ++value) {
        EXPECT_EQ(field.exp(field.log(static_cast<std::uint8_t>(value))), value);
    }
}

// The penalty rules read literally, one module at a time.
int plainPenalty(const qr::Matrix& matrix) {
    const int n = matrix.size();
    int total = 0;
    for (int line = 0; line < n; ++line) {
        for (const bool alongRow : {true, false}) {
            const auto dark = [&](int i) {
                return alongRow ? matrix.isDark(line, i) : matrix.isDark(i, line);
            };
            int runStart = 0;
            // Runs one step past the end so that i == n closes the last run. A run of 5 costs 3
            // and one of 7 costs 5; shorter than 5 costs nothing.
            for (int i = 1; i <= n; ++i) {
                if (i == n || dark(i) != dark(runStart)) {
                    total += i - runStart >= 5 ? i - runStart - 2 : 0;
                    runStart = i;
                }
            }
            const bool finder[] = {true, false, true, true, true, false, true, false, false, false, false};
            // Windows stay inside the symbol. The pattern and its mirror differ in their first
            // module, so a window matches at most one of them and costs 40 once.
            for (int start = 0; start + 11 <= n; ++start) {
                bool forward = true;
                bool backward = true;
                for (int k = 0; k < 11; ++k) {
                    forward = forward && dark(start + k) == finder[k];
                    backward = backward && dark(start + k) == finder[10 - k];
                }
                total += (forward || backward) ? 40 : 0;
            }
        }
    }
    int darkCount = 0;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            darkCount += matrix.isDark(row, column) ? 1 : 0;
            // Blocks may overlap: a 3 × 3 area of one colour contains four of them and costs 12.
            if (row + 1 < n && column + 1 < n &&
                matrix.isDark(row, column) == matrix.isDark(row, column + 1) &&
                matrix.isDark(row, column) == matrix.isDark(row + 1, column) &&
                matrix.isDark(row, column) == matrix.isDark(row + 1, column + 1)) {
                total += 3;
            }
        }
    }
    // Distance from half dark in steps of 5%, rounded up; the first step is free. With n = 21 and
    // 250 dark modules, (590 + 440) / 441 gives k = 2 and a cost of 10.
    const int k = (std::abs(20 * darkCount - 10 * n * n) + n * n - 1) / (n * n);
    return total + (k > 1 ? 10 * (k - 1) : 0);
}

// The encoder must keep the mask of lowest penalty, the lower number on equal penalties.
TEST(QrCodeTest, KeepsTheMaskOfLowestPenalty) {
    for (const int bytes : {0, 14, 40, 100, 150, 213}) {
        const QString text = repeated("Arroz con pato, ", bytes);
        // The text is ASCII, so its byte count equals `bytes` and this is the version encode
        // picks.
        const int version = qr::versionFor(bytes);
        qr::Matrix unmasked(version);
        unmasked.placeData(qr::symbolCodewords(text.toUtf8(), version));

        int best = 0;
        int bestPenalty = INT_MAX;
        for (int mask = 0; mask < 8; ++mask) {
            const qr::Matrix masked = unmasked.masked(mask);
            // The choice rests on the recount, so a wrong penalty() cannot confirm itself.
            const int penalty = plainPenalty(masked);
            EXPECT_EQ(masked.penalty(), penalty) << bytes << " bytes, mask " << mask;
            if (penalty < bestPenalty) {
                best = mask;
                bestPenalty = penalty;
            }
        }

        const QrCode code = QrCode::encode(text);
        const qr::Matrix expected = unmasked.masked(best);
        for (int row = 0; row < code.size(); ++row) {
            for (int column = 0; column < code.size(); ++column) {
                ASSERT_EQ(code.isDark(row, column), expected.isDark(row, column)) << bytes << " bytes";
            }
        }
    }
}

// Versions 7 and up carry two copies of the version information; a smaller symbol has none, so
// its corner areas hold data.
TEST(QrMatrixTest, VersionInformationFromVersionSevenOn) {
    const qr::Matrix seven(7);
    ASSERT_EQ(seven.size(), 45);
    const std::uint32_t bits = qr::versionBits(7);
    for (int i = 0; i < 18; ++i) {
        // Bit 0 lies at row 34, column 0 and bit 17 at row 36, column 5; the second copy swaps row
        // and column. No data has been placed, so the constructor alone must have drawn them.
        const bool dark = (bits >> i) & 1U;
        EXPECT_EQ(seven.isDark(45 - 11 + i % 3, i / 3), dark) << i;
        EXPECT_EQ(seven.isDark(i / 3, 45 - 11 + i % 3), dark) << i;
        EXPECT_TRUE(seven.isFunction(i / 3, 45 - 11 + i % 3));
    }
    const qr::Matrix six(6);
    // Row 30, column 0 and its mirror are where the two areas would begin in a symbol of 41
    // modules.
    EXPECT_FALSE(six.isFunction(six.size() - 11, 0));
    EXPECT_FALSE(six.isFunction(0, six.size() - 11));
}

} // namespace
} // namespace tepali
