/*
 * Seals outgoing messages into numbered JSON envelopes and opens those of the other side. Both
 * ends bind each envelope to the sender's role, the connection's challenge and the counter as
 * associated data, so a frame opens only when all three agree. Decoding runs from cheap to costly:
 * length, envelope fields and counter first, then the decryption, and only then the content.
 */
#include "tepali_data/kitchen/lan_channel.h"

#include <limits>
#include <utility>

#include "tepali_data/kitchen/base64_text.h"
#include "tepali_data/kitchen/kitchen_lan.h"

namespace tepali {

namespace {

LanRole otherSide(LanRole role) {
    return role == LanRole::pos ? LanRole::kitchen : LanRole::pos;
}

std::optional<qint64> counterOf(const Json& envelope) {
    const auto it = envelope.find("n");
    if (it == envelope.end()) {
        return std::nullopt;
    }
    // The JSON library counts unsigned numbers as integers too and parses non-negative ones as
    // unsigned, so the two kinds are told apart here. An unsigned value beyond the signed range
    // yields none instead of wrapping to a negative counter; 1.0 and "1" yield none as well.
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        return it->get<qint64>();
    }
    if (it->is_number_unsigned() && it->get<quint64>() <= quint64(std::numeric_limits<qint64>::max())) {
        return qint64(it->get<quint64>());
    }
    return std::nullopt;
}

std::optional<QByteArray> base64Field(const Json& envelope, const char* key) {
    const auto it = envelope.find(key);
    if (it == envelope.end() || !it->is_string()) {
        return std::nullopt;
    }
    return decodeBase64(it->get<QString>());
}

} // namespace

LanChannel::LanChannel(LanSigner signer, QString challenge, LanRole role)
    : m_signer(std::move(signer))
    , m_challenge(std::move(challenge))
    , m_role(role) {}

QByteArray LanChannel::_aad(LanRole role, qint64 counter) const {
    return (QString::fromLatin1(KitchenLan::prefix) + QString::fromLatin1(KitchenLan::versionText) + u'\n' +
            lanRoleName(role) + u'\n' + m_challenge + u'\n' + QString::number(counter))
        .toUtf8();
}

QString LanChannel::encode(const QString& type, const QString& deviceId, const Json& body) {
    // Counting starts at 1, because the receiver starts at 0 and accepts only larger numbers.
    const qint64 n = ++m_sentCounter;
    const QByteArray nonce = LanSigner::_newNonce();
    Json content;
    content["t"] = type;
    content["d"] = deviceId;
    content["b"] = body;
    const QByteArray sealed = m_signer._seal(nonce, _aad(m_role, n), dumpJson(content).toUtf8());
    Json envelope;
    envelope["v"] = KitchenLan::version;
    envelope["n"] = n;
    envelope["iv"] = QString::fromLatin1(nonce.toBase64());
    envelope["c"] = QString::fromLatin1(sealed.toBase64());
    return dumpJson(envelope);
}

std::optional<LanMessage> LanChannel::decode(const QString& frame) {
    if (frame.size() > KitchenLan::maxFrameLength) {
        return std::nullopt;
    }
    const auto envelope = parseJson(frame);
    if (!envelope || !envelope->is_object()) {
        return std::nullopt;
    }
    const auto version = envelope->find("v");
    if (version == envelope->end() || !version->is_number_integer() ||
        version->get<qint64>() != KitchenLan::version) {
        return std::nullopt;
    }
    const auto n = counterOf(*envelope);
    // Gaps pass but steps back do not: after 2, a 7 is accepted and a later 5 is refused.
    if (!n || *n <= m_lastReceived) {
        return std::nullopt;
    }
    const auto nonce = base64Field(*envelope, "iv");
    const auto sealed = base64Field(*envelope, "c");
    if (!nonce || !sealed || nonce->size() != LanSigner::nonceSize || sealed->size() < LanSigner::tagSize) {
        return std::nullopt;
    }
    // Opens with the other side's role, so a frame this side sealed does not open when it is
    // echoed back.
    const auto plain = m_signer._open(*nonce, _aad(otherSide(m_role), *n), *sealed);
    if (!plain) {
        return std::nullopt;
    }
    // Moves only once the seal has been verified, so a forged high number cannot block later
    // genuine frames. It moves before the content checks, so an authentic frame with bad content
    // still uses up its number.
    m_lastReceived = *n;
    const QString text = QString::fromUtf8(*plain);
    // Decoding replaces invalid UTF-8 instead of failing; converting back and comparing exposes
    // it.
    if (text.toUtf8() != *plain) {
        return std::nullopt;
    }
    const auto content = parseJson(text);
    if (!content || !content->is_object()) {
        return std::nullopt;
    }
    const auto t = content->find("t");
    const auto d = content->find("d");
    const auto b = content->find("b");
    if (t == content->end() || !t->is_string() || d == content->end() || !d->is_string() ||
        b == content->end() || !b->is_object()) {
        return std::nullopt;
    }
    // The device id must be present as a string, but it is not handed on.
    return LanMessage{t->get<QString>(), *b};
}

} // namespace tepali
