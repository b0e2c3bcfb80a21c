/*
 * Checks which key texts yield a signer, how the keys are derived, what the connect proof depends
 * on and the form of the hello nonce. The keys come from one repeated byte, so cases differ only
 * in length and the results can be repeated. Sealing and opening are not exercised here.
 */
#include "tepali_data/kitchen/lan_signer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "tepali_data/kitchen/kitchen_lan.h"

namespace tepali {
namespace {

// The count is in decoded bytes, so 15 and 16 fall on either side of the minimum key length.
QString keyOfBytes(int count) {
    return QString::fromLatin1(QByteArray(count, '\x5a').toBase64());
}

TEST(LanSignerTest, AcceptsOnlyUsableKeyTexts) {
    struct Case {
        std::optional<QString> text;
        bool usable;
    };
    // The first text shows that surrounding white space is ignored. The last has 24 good
    // characters, enough for 18 bytes, so the asterisk alone must get it refused.
    const Case cases[] = {
        {QStringLiteral(" ") + keyOfBytes(16) + QStringLiteral("\n"), true},
        {keyOfBytes(32), true},
        {keyOfBytes(15), false},
        {QString(), false},
        {std::nullopt, false},
        {QStringLiteral("no es base64!!"), false},
        {QStringLiteral("WlpaWlpaWlpaWlpaWlpaWlpa*"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanSigner::tryCreate(c.text).has_value(), c.usable)
            << c.text.value_or("(none)").toStdString();
    }
}

TEST(LanSignerTest, DerivesTwoDistinctStableKeys) {
    const auto first = LanSigner::tryCreate(keyOfBytes(32));
    const auto second = LanSigner::tryCreate(keyOfBytes(32));
    // One more byte of the same value is enough to change the derived keys.
    const auto other = LanSigner::tryCreate(keyOfBytes(33));
    ASSERT_TRUE(first && second && other);
    EXPECT_EQ(first->challengeKey().size(), 32);
    EXPECT_EQ(first->challengeKey(), second->challengeKey());
    EXPECT_EQ(first->messageKey(), second->messageKey());
    EXPECT_NE(first->challengeKey(), first->messageKey());
    EXPECT_NE(first->messageKey(), other->messageKey());
}

TEST(LanSignerTest, HkdfMatchesTheStandardVector) {
    // RFC 5869 gives no vector with a 32-byte zero salt; an empty salt is the same as a
    // HashLen zero salt by the RFC's own definition, so test case 3 applies (first 32 bytes).
    const QByteArray ikm(22, '\x0b');
    EXPECT_EQ(LanSigner::hkdf(ikm, QByteArray()).toHex(),
              QByteArray("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"));
}

TEST(LanSignerTest, ProofIsHexAndBoundToBusinessDeviceAndChallenge) {
    const auto signer = LanSigner::tryCreate(keyOfBytes(32));
    ASSERT_TRUE(signer);
    const QString proof = signer->connectProof("negocio-1", "equipo-1", "reto-0123456789abcdef");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(proof).hasMatch()) << proof.toStdString();
    EXPECT_EQ(proof, signer->connectProof("negocio-1", "equipo-1", "reto-0123456789abcdef"));
    // Each of these three calls changes a single argument, which shows that each one is part of
    // the signed data.
    EXPECT_NE(proof, signer->connectProof("negocio-2", "equipo-1", "reto-0123456789abcdef"));
    EXPECT_NE(proof, signer->connectProof("negocio-1", "equipo-2", "reto-0123456789abcdef"));
    EXPECT_NE(proof, signer->connectProof("negocio-1", "equipo-1", "reto-0123456789abcdeg"));
}

TEST(LanSignerTest, HelloNonceIsFreshUrlSafeBase64) {
    const QString first = KitchenLan::nonce();
    // 16 bytes need 22 characters, and two "=" fill the last group up to 24.
    EXPECT_EQ(first.size(), 24);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{22}==$").match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, KitchenLan::nonce());
}

} // namespace
} // namespace tepali
