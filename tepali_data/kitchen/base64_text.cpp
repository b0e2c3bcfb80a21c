/*
 * Decodes Base64 strictly, refusing doubtful text before it reaches Qt's decoder.
 */
#include "tepali_data/kitchen/base64_text.h"

namespace tepali {

std::optional<QByteArray> decodeBase64(const QString& text) {
    // Done while the text is still UTF-16, because `toLatin1` cannot represent every character.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    // Qt also takes unpadded text: "QUI=" decodes to "AB", but "QUI" is refused here for its
    // length of 3.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return *result;
}

} // namespace tepali
