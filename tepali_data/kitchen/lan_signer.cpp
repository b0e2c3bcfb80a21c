/*
 * Turns the Base64 text of the LAN key into two working keys, one for the HMAC proof sent on
 * connecting and one for AES-256-GCM messages. tryCreate is the way in: it decodes the text, and
 * the constructor derives both keys with hkdf. _seal and _open share the gcm setup and must get
 * the same nonce and associated data to match. A failing library setup raises a StateError, while
 * a message that does not authenticate gives an empty result.
 */
#include "tepali_data/kitchen/lan_signer.h"

#include <memory>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/kitchen/base64_text.h"
#include "tepali_data/kitchen/kitchen_lan.h"
#include "tepali_data/kitchen/lan_channel.h"

namespace tepali {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pointer is borrowed from the array, so it holds only while the array lives unchanged.
const auto* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

/// A GCM context keyed and set to this nonce and associated data, ready for the payload.
CipherContext gcm(bool forEncryption, const unsigned char* key, const QByteArray& nonce,
                  const QByteArray& aad) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    // The order matters. The cipher is chosen first without key or nonce, so that the nonce length
    // can be set before the nonce is loaded. The -1 keeps the direction set by the first call, and
    // the null output makes the last call take its input as associated data, which is
    // authenticated but not encrypted. The chain stops at the first step that fails, including a
    // null context.
    const bool ready =
        context &&
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr,
                          forEncryption ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1 &&
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, key, bytesOf(nonce), -1) == 1 &&
        EVP_CipherUpdate(context.get(), nullptr, &length, bytesOf(aad), int(aad.size())) == 1;
    if (!ready) {
        throw StateError(QStringLiteral("No se pudo preparar el cifrado del enlace con cocina"));
    }
    return context;
}

} // namespace

QString lanRoleName(LanRole role) {
    return role == LanRole::pos ? QStringLiteral("pos") : QStringLiteral("kitchen");
}

// The two labels give two different keys from the same key bytes, so the proof and the messages do
// not share one. hkdf returns keySize bytes, exactly what each array holds.
LanSigner::LanSigner(const QByteArray& keyBytes) {
    const QByteArray challenge = hkdf(keyBytes, KitchenLan::challengeKeyLabel);
    const QByteArray message = hkdf(keyBytes, KitchenLan::messageKeyLabel);
    std::copy(challenge.begin(), challenge.end(), m_challengeKey.begin());
    std::copy(message.begin(), message.end(), m_messageKey.begin());
}

// OPENSSL_cleanse is used because a plain memset on memory about to go away may be optimised out.
// Each copy of a signer holds its own arrays and wipes them itself.
LanSigner::~LanSigner() {
    OPENSSL_cleanse(m_challengeKey.data(), m_challengeKey.size());
    OPENSSL_cleanse(m_messageKey.data(), m_messageKey.size());
}

// Both errors that _decodeKey raises become "no signer". A failed key derivation raises a
// StateError, which has no handler here and reaches the caller.
std::optional<LanSigner> LanSigner::tryCreate(const std::optional<QString>& keyText) {
    if (!keyText || keyText->isEmpty()) {
        return std::nullopt;
    }
    try {
        return _fromBytes(_decodeKey(*keyText));
    } catch (const InvalidArgumentError&) {
        return std::nullopt;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

QByteArray LanSigner::_decodeKey(const QString& keyText) {
    const auto bytes = decodeBase64(keyText.trimmed());
    if (!bytes) {
        throw FormatError(QStringLiteral("La clave de la red local no es Base64"));
    }
    // The limit counts decoded bytes, not characters: 15 bytes make a text of 20 characters and
    // are still refused.
    if (bytes->size() < minimumKeyBytes) {
        throw InvalidArgumentError(QStringLiteral("La clave de la red local es demasiado corta"));
    }
    return *bytes;
}

LanSigner LanSigner::_fromBytes(const QByteArray& keyBytes) {
    return LanSigner(keyBytes);
}

QByteArray LanSigner::hkdf(const QByteArray& keyBytes, const QByteArray& info) {
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr),
                                                          &EVP_KDF_free);
    // A failed fetch leaves a null context, which the check on `derived` turns into the one error
    // below.
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(
        kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr, &EVP_KDF_CTX_free);
    std::array<unsigned char, keySize> salt{};
    // The parameter constructors take writable pointers, so both inputs are copied. Calling data()
    // detaches the copy from the caller's array, so wiping it later leaves keyBytes intact.
    QByteArray key = keyBytes;
    QByteArray label = info;
    char digest[] = "SHA256";
    // A size of 0 for the digest name makes OpenSSL measure the text itself. The parameters only
    // point at these locals, which must outlive the derive call.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, key.data(), size_t(key.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt.data(), salt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, label.data(), size_t(label.size())),
        OSSL_PARAM_construct_end(),
    };
    QByteArray output(keySize, Qt::Uninitialized);
    const bool derived =
        context && EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char*>(output.data()),
                                  size_t(output.size()), params) == 1;
    // Wiping comes before the check so that the failing path clears the key copy too.
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    if (!derived) {
        throw StateError(QStringLiteral("No se pudo derivar la clave del enlace con cocina"));
    }
    return output;
}

QByteArray LanSigner::challengeKey() const {
    return QByteArray(reinterpret_cast<const char*>(m_challengeKey.data()), keySize);
}

QByteArray LanSigner::messageKey() const {
    return QByteArray(reinterpret_cast<const char*>(m_messageKey.data()), keySize);
}

QString LanSigner::connectProof(const QString& businessId, const QString& deviceId,
                                const QString& challenge) const {
    // The line breaks keep neighbouring fields apart: without them business "a1" with device "2"
    // would sign the same bytes as business "a" with device "12". The side that checks the proof
    // has to build the identical text.
    const QByteArray data =
        (QString::fromLatin1(KitchenLan::prefix) + QString::fromLatin1(KitchenLan::versionText) +
         QString::fromLatin1(KitchenLan::connectWord) + businessId + u'\n' + deviceId + u'\n' + challenge)
            .toUtf8();
    // The buffer has room for the largest digest. SHA-256 fills 32 bytes of it, which become 64
    // hex digits.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha256(), m_challengeKey.data(), keySize, bytesOf(data), size_t(data.size()), mac,
              &macLength)) {
        throw StateError(QStringLiteral("No se pudo firmar la conexión con cocina"));
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(mac), int(macLength)).toHex());
}

LanChannel LanSigner::channel(const QString& challenge, LanRole role) const {
    return LanChannel(*this, challenge, role);
}

QByteArray LanSigner::_seal(const QByteArray& nonce, const QByteArray& aad,
                            const QByteArray& plaintext) const {
    const auto context = gcm(true, m_messageKey.data(), nonce, aad);
    // GCM ciphertext is as long as its plaintext, so only the tag needs extra room: 5 bytes of
    // text give 21 sealed bytes.
    QByteArray sealed(plaintext.size() + tagSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    int length = 0;
    int finalLength = 0;
    // The tag can be read only after the final step, which itself adds no bytes in GCM. It
    // therefore lands right behind the ciphertext, where _open looks for it.
    const bool ok =
        EVP_EncryptUpdate(context.get(), out, &length, bytesOf(plaintext), int(plaintext.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), out + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, out + length + finalLength) == 1;
    if (!ok) {
        throw StateError(QStringLiteral("No se pudo cifrar el mensaje para cocina"));
    }
    return sealed;
}

std::optional<QByteArray> LanSigner::_open(const QByteArray& nonce, const QByteArray& aad,
                                           const QByteArray& sealed) const {
    // gcm accepts whatever nonce length it is given, so the length is checked here. Below 16 bytes
    // there is no whole tag and cipherLength would be negative; exactly 16 bytes is a sealed empty
    // message.
    if (nonce.size() != nonceSize || sealed.size() < tagSize) {
        return std::nullopt;
    }
    const auto context = gcm(false, m_messageKey.data(), nonce, aad);
    const qsizetype cipherLength = sealed.size() - tagSize;
    QByteArray tag = sealed.right(tagSize);
    QByteArray plain(cipherLength, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int length = 0;
    int finalLength = 0;
    // The update step writes plaintext before anything is verified. The final step compares the
    // tag, which must be set by then, and `plain` is returned only after that succeeds.
    const bool ok = EVP_DecryptUpdate(context.get(), out, &length, bytesOf(sealed), int(cipherLength)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1 &&
                    EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1;
    if (!ok) {
        return std::nullopt;
    }
    return plain;
}

QByteArray LanSigner::_newNonce() {
    return _random(nonceSize);
}

QByteArray LanSigner::_random(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    // RAND_bytes reports success with 1 alone, so any other answer raises the error and the
    // uninitialised bytes are not handed out.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        throw StateError(QStringLiteral("El generador seguro de números aleatorios falló"));
    }
    return bytes;
}

// The 16 random bytes become 24 characters, since this encoding keeps the two "=" at the end. This
// text is separate from the 12-byte nonces that _newNonce makes for GCM.
QString KitchenLan::nonce() {
    return QString::fromLatin1(LanSigner::_random(16).toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace tepali
