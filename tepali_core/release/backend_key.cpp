/*
 * Tells whether a backend key is one that must stay secret. A key counts as secret by its prefix,
 * or as a three-part token whose payload names the role "service_role". Whatever cannot be read as
 * such a token gives false, so false means not recognised as secret.
 */
#include "tepali_core/release/backend_key.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

#include "tepali_core/release/build_settings.h"
#include "tepali_core/base/json.h"

namespace tepali {
namespace {

// The vendor's prefix of secret API keys; publishable keys begin "sb_publishable_".
const QString secretKeyPrefix = QStringLiteral("sb_secret_");
// Every JSON web token header is a JSON object, so its base64url form begins with the encoding of `{"`.
const QString tokenHeaderStart = QStringLiteral("eyJ");

std::optional<Json> tokenPayload(const QString& part) {
    QByteArray encoded = part.toLatin1();
    // One character beyond a multiple of four holds 6 bits, too few for a byte, so no padding can
    // complete it.
    if (encoded.size() % 4 == 1) {
        return std::nullopt;
    }
    // Tokens leave out the padding: 6 characters get two "=" to reach 8.
    while (encoded.size() % 4 != 0) {
        encoded.append('=');
    }
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::Base64UrlEncoding |
                                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    // Stateless, so a character cut off at the end counts as an error instead of awaiting more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return parseJson(text);
}

} // namespace

bool isSecretSupabaseKey() {
    return isSecretSupabaseKey(BuildSettings::backendKey());
}

bool isSecretSupabaseKey(const QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed.startsWith(secretKeyPrefix)) {
        return true;
    }
    if (!trimmed.startsWith(tokenHeaderStart)) {
        return false;
    }
    const QStringList parts = trimmed.split(u'.');
    if (parts.size() != 3) {
        return false;
    }
    // The middle part carries the claims; the header and signature are not decoded.
    const auto payload = tokenPayload(parts[1]);
    if (!payload || !payload->is_object()) {
        return false;
    }
    const auto role = payload->find("role");
    return role != payload->end() && role->is_string() && role->get<std::string>() == "service_role";
}

} // namespace tepali
