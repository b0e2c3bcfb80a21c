#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

namespace tepali {

class LanChannel;

/// The side of the kitchen link that sealed a message; its name is part of the associated data.
enum class LanRole { pos, kitchen };

/// "pos" or "kitchen".
QString lanRoleName(LanRole role);

/// The two working keys derived from the business's LAN key. No signer means no kitchen link.
class LanSigner {
public:
    static constexpr int keySize = 32;
    static constexpr int nonceSize = 12;
    static constexpr int tagSize = 16;
    static constexpr int minimumKeyBytes = 16;

    /// The signer of a Base64 LAN key text (white space around it ignored); none when the text is
    /// missing, empty, not Base64 or shorter than 16 bytes once decoded.
    static std::optional<LanSigner> tryCreate(const std::optional<QString>& keyText);

    /// HKDF-SHA-256 with a salt of 32 zero bytes and 32 bytes of output.
    static QByteArray hkdf(const QByteArray& keyBytes, const QByteArray& info);

    LanSigner(const LanSigner& other) = default;
    LanSigner& operator=(const LanSigner& other) = default;
    ~LanSigner();

    /// The key of the connect proof (HMAC-SHA-256).
    QByteArray challengeKey() const;
    /// The AES-256-GCM key of every sealed message.
    QByteArray messageKey() const;

    /// 64 lower-case hex digits proving, for this one challenge, that this business's device
    /// holds the LAN key.
    QString connectProof(const QString& businessId, const QString& deviceId, const QString& challenge) const;

    /// A new sealing state for one connection; the point of sale always seals as `pos`.
    LanChannel channel(const QString& challenge, LanRole role = LanRole::pos) const;

    /// Ciphertext followed by the 16-byte tag; raises a state error when sealing fails.
    QByteArray _seal(const QByteArray& nonce, const QByteArray& aad, const QByteArray& plaintext) const;
    /// The plaintext, or none when the tag does not check.
    std::optional<QByteArray> _open(const QByteArray& nonce, const QByteArray& aad,
                                    const QByteArray& sealed) const;

    /// A fresh 12-byte nonce from the secure random source.
    static QByteArray _newNonce();
    /// Bytes from the platform's cryptographically secure generator; raises a state error when it fails.
    static QByteArray _random(int count);

private:
    explicit LanSigner(const QByteArray& keyBytes);

    /// The key bytes of a LAN key text: a format error for text that is not Base64, an
    /// invalid-argument error below 16 bytes.
    static QByteArray _decodeKey(const QString& keyText);
    static LanSigner _fromBytes(const QByteArray& keyBytes);

    std::array<unsigned char, keySize> m_challengeKey{};
    std::array<unsigned char, keySize> m_messageKey{};
};

} // namespace tepali
