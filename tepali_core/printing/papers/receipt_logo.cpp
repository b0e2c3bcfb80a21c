/*
 * Guards the size and bytes of a logo and converts it to and from JSON. The constructor throws on
 * bad values, while fromJson tests the same limits first and returns no value.
 */
#include "tepali_core/printing/papers/receipt_logo.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

std::optional<qint64> wholeUnder(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : wholeNumber(*it);
}

} // namespace

// The checks run while the base is being initialised, so no logo object ever exists with a wrong
// size.
ReceiptLogo::ReceiptLogo(int width, int height, QByteArray bits)
    : BitImage(checked(width, height, std::move(bits))) {}

BitImage ReceiptLogo::checked(int width, int height, QByteArray bits) {
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) {
        throw InvalidArgumentError(QStringLiteral("El logo debe medir hasta 384 × 240 puntos"));
    }
    if (!fits(width, height, bits.size())) {
        throw InvalidArgumentError(QStringLiteral("Los puntos del logo no corresponden a su tamaño"));
    }
    return BitImage(width, height, std::move(bits));
}

Json ReceiptLogo::toJson() const {
    Json json = Json::object();
    json["width"] = width();
    json["height"] = height();
    json["bits"] = bits().toBase64().toStdString();
    return json;
}

std::optional<ReceiptLogo> ReceiptLogo::fromJson(const Json& value) {
    const auto read = objectOrText(value);
    if (!read) {
        return std::nullopt;
    }
    const Json& object = *read;
    const auto width = wholeUnder(object, "width");
    const auto height = wholeUnder(object, "height");
    const auto bits = exactText(object, "bits");
    // The range is tested before narrowing to int; otherwise a width of 4294967297 could turn into
    // 1 and pass.
    if (!width || !height || !bits || *width < 1 || *width > kMaxWidth || *height < 1 ||
        *height > kMaxHeight) {
        return std::nullopt;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(bits->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Rows take whole bytes, so a 9 × 2 logo needs exactly 2 × 2 = 4 bytes; 5 are refused.
    if (!decoded || !fits(int(*width), int(*height), decoded.decoded.size())) {
        return std::nullopt;
    }
    return ReceiptLogo(int(*width), int(*height), decoded.decoded);
}

} // namespace tepali
