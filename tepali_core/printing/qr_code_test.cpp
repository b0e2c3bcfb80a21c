/*
 * Checks the QR encoder from both ends. Whole symbols are drawn as pixels and handed to a separate
 * reader, which must return the text's UTF-8 bytes, while the tables, the field arithmetic and the
 * matrix underneath are compared with fixed values. Versions 1 to 10 are covered, with texts that
 * just fit and texts one byte too long.
 */
#include "tepali_core/printing/qr_code.h"

#include <gtest/gtest.h>

#include "tepali_core/errors.h"
#include "tepali_core/printing/qr_galois.h"
#include "tepali_core/printing/qr_matrix.h"
#include "tepali_core/printing/qr_tables.h"
#include "tepali_core/printing/testing/qr_reader.h"

namespace tepali {
namespace {

// A symbol is 17 + 4 × version modules wide, so 21 gives version 1 and 57 gives version 10.
int versionOf(const QrCode& code) { return (code.size() - 17) / 4; }

// A picture of the symbol as a reader sees it: the four-module light margin and `scale` pixels a
// module.
std::optional<QByteArray> read(const QrCode& code, int scale) {
    const int side = (code.size() + 8) * scale;
    return testing::readQrCode(side, side, [&](int x, int y) {
        // At scale 3, pixels 0 to 11 give rows -4 to -1, the margin, and pixel 12 starts row 0.
        // The range check keeps isDark from being asked about the margin, which reads as light.
        const int row = y / scale - 4;
        const int column = x / scale - 4;
        return row >= 0 && row < code.size() && column >= 0 && column < code.size() &&
               code.isDark(row, column);
    });
}

// Repeats the pattern past the wanted length, then cuts it. The pattern must not be empty, or the
// loop never ends, and must be ASCII for a character to be one UTF-8 byte.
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
    // Sizes count UTF-8 bytes, not characters: eight ñ take 16 bytes, over the 14 of version 1, so
    // they need version 2.
    std::vector<Case> cases = {
        {QString(), 1},
        {QStringLiteral("A"), 1},
        {QString::fromUtf8("Año nuevo: café, ají, pingüino, ÑANDÚ ¿sí? ¡no! «ok» 25° 2×3"), 5}, // 73 bytes
        {QString(8, QChar(0x00F1)), 2},
        {QStringLiteral("20601234567|01|F001|00000123|4.58|30.00|2026-12-14|6|20100066603|"
                        "qK3x8R2mN1pL7vT0wY5zA9bC4dE=|"),
         6}, // 94 bytes
        {QStringLiteral("https://www.google.com/maps/search/?api=1&query=-12.046374,-77.042793"), 5}, // 69 bytes
    };
    const int capacities[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    for (int version = 1; version <= 10; ++version) {
        const int capacity = capacities[version - 1];
        // Fills the version to its last byte; the text below, one byte over, must move to the next
        // version. Version 10 has no next one here, so its overflow has a test of its own.
        cases.push_back({repeated("Lomo saltado 0123456789 ", capacity), version});
        if (version < 10) {
            cases.push_back({repeated("ceviche-mixto/", capacity + 1), version + 1});
        }
    }

    for (const Case& c : cases) {
        const QrCode code = QrCode::encode(c.text);
        EXPECT_EQ(versionOf(code), c.version) << c.text.toStdString();
        EXPECT_EQ(read(code, 3), c.text.toUtf8()) << c.text.toStdString();
    }
}

TEST(QrCodeTest, RefusesTextsOverTheCapacityOfVersionTen) {
    for (const int bytes : {214, 1000}) {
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
    const int totalCodewords[] = {26, 44, 70, 100, 134, 172, 196, 242, 292, 346};
    // Byte capacity is smaller than the data codewords because the mode and the length take room:
    // 2 codewords up to version 9 (16 - 14), 3 in version 10 (216 - 213), where the length field
    // is longer.
    for (int version = 1; version <= 10; ++version) {
        EXPECT_EQ(qr::byteCapacity(version), capacities[version - 1]) << version;
        EXPECT_EQ(qr::blockLayout(version).dataCodewords(), dataCodewords[version - 1]) << version;
        EXPECT_EQ(qr::blockLayout(version).totalCodewords(), totalCodewords[version - 1]) << version;
        EXPECT_EQ(qr::versionFor(capacities[version - 1]), version);
        // Zero means that no version holds that many bytes.
        EXPECT_EQ(qr::versionFor(capacities[version - 1] + 1), version == 10 ? 0 : version + 1);
    }
    EXPECT_EQ(qr::versionFor(0), 1);
}

TEST(QrTablesTest, FormatAndVersionBitsMatchTheStandardsTables) {
    const std::uint16_t format[] = {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0};
    for (int mask = 0; mask < 8; ++mask) {
        EXPECT_EQ(qr::formatBits(mask), format[mask]) << mask;
    }
    // The upper bits hold the version itself: 0x07C94 >> 12 is 7, and 0x0A4D3 >> 12 is 10.
    EXPECT_EQ(qr::versionBits(7), 0x07C94U);
    EXPECT_EQ(qr::versionBits(8), 0x085BCU);
    EXPECT_EQ(qr::versionBits(9), 0x09A99U);
    EXPECT_EQ(qr::versionBits(10), 0x0A4D3U);
}

TEST(QrTablesTest, GaloisFieldProducts) {
    const qr::Galois& field = qr::Galois::shared();
    // 2 × 0x80 leaves the byte range and is reduced to 0x1D; 0x8E × 2 gives 1, so those two are
    // inverses.
    const struct {
        int a, b, product;
    } cases[] = {
        {0, 7, 0}, {1, 0x53, 0x53}, {2, 0x80, 0x1D}, {0x02, 0x02, 0x04}, {0x53, 0xCA, 0x8F},
        {0xFF, 0xFF, 0xE2}, {0x8E, 0x02, 0x01},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field.multiply(c.a, c.b), c.product) << c.a << " × " << c.b;
        EXPECT_EQ(field.multiply(c.b, c.a), c.product);
    }
    EXPECT_EQ(field.exp(255), 1);
    EXPECT_EQ(field.exp(8), 0x1D);
    // Starts at 1 because zero has no logarithm.
    for (int value = 1; value < 256; ++value) {
        EXPECT_EQ(field.exp(field.log(static_cast<std::uint8_t>(value))), value);
    }
}

// Versions 7 and up carry two copies of the version information; a smaller symbol has none, so
// its corner areas hold data.
TEST(QrMatrixTest, VersionInformationFromVersionSevenOn) {
    const qr::Matrix seven(7);
    ASSERT_EQ(seven.size(), 45);
    const std::uint32_t bits = qr::versionBits(7);
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1U;
        // Bit 0, the lowest, goes to row 34, column 0; bit 4 to row 35, column 1; bit 17 to row
        // 36, column 5. The second copy is the same block with rows and columns swapped.
        EXPECT_EQ(seven.isDark(45 - 11 + i % 3, i / 3), dark) << i;
        EXPECT_EQ(seven.isDark(i / 3, 45 - 11 + i % 3), dark) << i;
        EXPECT_TRUE(seven.isFunction(i / 3, 45 - 11 + i % 3));
    }
    const qr::Matrix six(6);
    EXPECT_FALSE(six.isFunction(six.size() - 11, 0));
    EXPECT_FALSE(six.isFunction(0, six.size() - 11));
}

} // namespace
} // namespace tepali
