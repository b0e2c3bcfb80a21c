/*
 * Connects a point-of-sale channel and a kitchen channel directly, frame by frame, with one key
 * and one challenge and no network between them. The tests check what is accepted and also how far
 * the receive counter moves, since that shows at which stage a frame was dropped. Envelopes sealed
 * by hand reach the checks behind the decryption, which frames from the real encoder would pass.
 */
#include "tepali_data/kitchen/lan_channel.h"

#include <gtest/gtest.h>

#include "testing/small_stack.h"

namespace tepali {
namespace {

const QString challenge = QStringLiteral("AbCdEfGhIjKlMnOp_-=1");

class LanChannelTest : public ::testing::Test {
protected:
    // Both channels come from this one signer. The key is a fixed 32 bytes, so the only material
    // that differs between runs is what the encoder itself generates.
    LanSigner signer = *LanSigner::tryCreate(QString::fromLatin1(QByteArray(32, '\x11').toBase64()));
    LanChannel pos = signer.channel(challenge);
    LanChannel kitchen = signer.channel(challenge, LanRole::kitchen);

    static Json envelopeOf(const QString& frame) { return *parseJson(frame); }

    /// A kitchen envelope sealed by hand, to build frames the real encoder never makes.
    QString kitchenFrame(qint64 n, const QByteArray& nonce, const QByteArray& plaintext) const {
        Json envelope;
        envelope["v"] = 3;
        envelope["n"] = n;
        envelope["iv"] = QString::fromLatin1(nonce.toBase64());
        // The counter goes into the associated data as well as the envelope; with two different
        // numbers the frame would not open at all. Sealing this way leaves the kitchen channel's
        // own counter where it was.
        envelope["c"] =
            QString::fromLatin1(signer._seal(nonce, kitchen._aad(LanRole::kitchen, n), plaintext).toBase64());
        return dumpJson(envelope);
    }
};

TEST_F(LanChannelTest, SealsNumberedEnvelopesThatTheOtherSideOpens) {
    const QString first = pos.encode("order", "equipo-1", Json{{"order", {{"id", "c1"}}}});
    const QString second = pos.encode("order", "equipo-1", Json::object());
    const Json one = envelopeOf(first);
    const Json two = envelopeOf(second);
    // Collects the keys in the order in which they are iterated, so the comparison fixes their
    // sequence and not only their presence.
    std::vector<std::string> keys;
    for (const auto& item : one.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"v", "n", "iv", "c"}));
    EXPECT_EQ(one["v"], 3);
    EXPECT_EQ(one["n"], 1);
    EXPECT_EQ(two["n"], 2);
    EXPECT_NE(one["iv"], two["iv"]);
    EXPECT_EQ(pos.sentCounter(), 2);

    const auto opened = kitchen.decode(first);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->t, QStringLiteral("order"));
    EXPECT_EQ(dumpJson(opened->b), QStringLiteral(R"({"order":{"id":"c1"}})"));
    EXPECT_TRUE(kitchen.decode(second));
    EXPECT_EQ(kitchen.lastReceived(), 2);
}

TEST_F(LanChannelTest, DropsReplayedAndReorderedEnvelopesButAcceptsJumps) {
    const QString one = kitchen.encode("welcome", "cocina", Json::object());
    const QString two = kitchen.encode("order", "cocina", Json::object());
    // Opening the second envelope first raises the receive counter to 2, which makes both 1 and a
    // repeated 2 too low.
    ASSERT_TRUE(pos.decode(two));
    EXPECT_FALSE(pos.decode(one)) << "an older counter must be refused";
    EXPECT_FALSE(pos.decode(two)) << "the same counter twice is a replay";

    // These four frames use up the counters 3 to 6 without being delivered, so the next one
    // carries 7.
    for (int i = 0; i < 4; ++i) {
        kitchen.encode("skip", "cocina", Json::object());
    }
    const QString seven = kitchen.encode("order", "cocina", Json::object());
    EXPECT_TRUE(pos.decode(seven)) << "counters may jump forward";
    EXPECT_EQ(pos.lastReceived(), 7);
}

TEST_F(LanChannelTest, DropsOwnEchoOtherChallengesAndTamperedFrames) {
    const QString mine = pos.encode("hello", "equipo-1", Json::object());
    // Another channel with the point-of-sale role: it expects frames sealed as the kitchen, while
    // this one was sealed as its own side.
    LanChannel echoReader = signer.channel(challenge);
    EXPECT_FALSE(echoReader.decode(mine)) << "a frame sealed as pos must not open as the kitchen's";

    LanChannel otherConnection = signer.channel(QStringLiteral("OtroRetoOtroReto1234"));
    EXPECT_FALSE(otherConnection.decode(kitchen.encode("order", "cocina", Json::object())));

    const auto wrongKey = LanSigner::tryCreate(QString::fromLatin1(QByteArray(32, '\x22').toBase64()));
    LanChannel stranger = wrongKey->channel(challenge, LanRole::kitchen);
    EXPECT_FALSE(pos.decode(stranger.encode("order", "cocina", Json::object())));

    Json tampered = envelopeOf(kitchen.encode("order", "cocina", Json::object()));
    QByteArray sealed = QByteArray::fromBase64(QByteArray::fromStdString(tampered["c"].get<std::string>()));
    // Flips a single bit and leaves the length and the envelope valid, so only the check of the
    // seal can refuse the frame.
    sealed[0] = char(sealed[0] ^ 1);
    tampered["c"] = QString::fromLatin1(sealed.toBase64());
    EXPECT_FALSE(pos.decode(dumpJson(tampered)));
    // The refused frames carried counters above 0, so a channel that recorded the number before
    // opening would have moved.
    EXPECT_EQ(pos.lastReceived(), 0) << "only a frame whose tag checks may move the counter";
}

TEST_F(LanChannelTest, DropsMalformedEnvelopes) {
    const Json good = envelopeOf(kitchen.encode("order", "cocina", Json::object()));
    // Changes one field of an envelope that is otherwise genuine, so each refusal is down to that
    // field alone. The counters 0 and -4, for instance, are integers but not above the starting
    // value 0.
    auto with = [&](const char* key, Json value) {
        Json copy = good;
        copy[key] = std::move(value);
        return dumpJson(copy);
    };
    const QString frames[] = {
        QStringLiteral("no json"),
        QStringLiteral("[1,2]"),
        with("v", 2),
        with("v", "3"),
        with("n", "1"),
        with("n", 1.0),
        with("n", 0),
        with("n", -4),
        with("iv", QString::fromLatin1(QByteArray(16, 'x').toBase64())),
        with("c", QString::fromLatin1(QByteArray(15, 'x').toBase64())),
        with("iv", "%%%%"),
        with("c", 5),
    };
    for (const auto& frame : frames) {
        EXPECT_FALSE(pos.decode(frame)) << frame.toStdString();
    }
    // The envelope still carries counter 1, so this also shows that no altered copy advanced the
    // receive counter.
    EXPECT_TRUE(pos.decode(dumpJson(good))) << "the untouched frame still opens after the refusals";
}

TEST_F(LanChannelTest, ExaminesFramesUpToTheLimitOnly) {
    QString atLimit = kitchen.encode("order", "cocina", Json::object());
    // Pads with trailing spaces, which JSON ignores, so that the length alone decides: 1,048,576
    // characters open and one more is refused.
    atLimit += QString(1'048'576 - atLimit.size(), u' ');
    ASSERT_EQ(atLimit.size(), 1'048'576);
    EXPECT_TRUE(pos.decode(atLimit));
    QString overLimit = kitchen.encode("order", "cocina", Json::object());
    overLimit += QString(1'048'577 - overLimit.size(), u' ');
    EXPECT_FALSE(pos.decode(overLimit));
}

// The first frame opens but lacks the device id, so it is dropped and still uses up counter 3.
// That is why the complete second frame, also numbered 3, is refused. Counter 4 carries invalid
// UTF-8 and counter 5 an array as body; 6 is well formed and opens, so the bad contents did not
// disturb the channel.
TEST_F(LanChannelTest, ContentWithoutDeviceIsDroppedButStillConsumesItsCounter) {
    const QByteArray nonce(12, '\x01');
    EXPECT_FALSE(pos.decode(kitchenFrame(3, nonce, R"({"t":"order","b":{}})")));
    EXPECT_EQ(pos.lastReceived(), 3);
    EXPECT_FALSE(pos.decode(kitchenFrame(3, QByteArray(12, '\x02'), R"({"t":"order","d":"x","b":{}})")));
    EXPECT_FALSE(pos.decode(kitchenFrame(4, QByteArray(12, '\x03'), "\xff\xfe{}")));
    EXPECT_FALSE(pos.decode(kitchenFrame(5, QByteArray(12, '\x04'), R"({"t":"order","d":"x","b":[]})")));
    EXPECT_TRUE(pos.decode(kitchenFrame(6, QByteArray(12, '\x05'), R"({"t":"order","d":"x","b":{}})")));
}

// A peer without the key could end the point of sale with one deeply nested frame, and a display
// with it with a deeply nested body: both are dropped, and the channel goes on.
TEST_F(LanChannelTest, DropsDeeplyNestedFramesAndBodiesAndGoesOn) {
    test::runOnSmallStack([this] {
        for (const int levels : {100, 10'000, 200'000}) {
            const QByteArray brackets = QByteArray(levels, '[') + QByteArray(levels, ']');
            const Json good = envelopeOf(kitchen.encode("order", "cocina", Json::object()));
            // Puts the nested value in front of the fields of a genuine envelope, whose own
            // opening brace is cut off. Only the nesting can cause the refusal, and the unchanged
            // envelope must still open afterwards with the same counter.
            const QString unsealed = QStringLiteral(R"({"x":)") + QString::fromLatin1(brackets) +
                                     QStringLiteral(",") + dumpJson(good).mid(1);
            EXPECT_FALSE(pos.decode(unsealed)) << levels;
            EXPECT_TRUE(pos.decode(dumpJson(good))) << levels;

            // The display's own counter moves past the one sealed by hand.
            kitchen.encode("skip", "cocina", Json::object());
            // In the first round the genuine frame has counter 1 and the skipped one 2, so the
            // frame sealed by hand reuses 2, which the receiver has not seen.
            const qint64 n = kitchen.sentCounter();
            const QByteArray deepBody = R"({"t":"order","d":"x","b":{"order":)" + brackets + "}}";
            // The remainders are 100, 211 and 204, so each round seals with a nonce of its own
            // under the shared key.
            EXPECT_FALSE(pos.decode(kitchenFrame(n, QByteArray(12, char(levels % 251)), deepBody))) << levels;
            EXPECT_EQ(pos.lastReceived(), n) << "a frame that opens consumes its counter";
        }
        EXPECT_TRUE(pos.decode(kitchen.encode("order", "cocina", Json::object())));
    });
}

} // namespace
} // namespace tepali
