/*
 * Holds a picture at one bit per dot and moves it to and from JSON. The constructor throws unless
 * the size limits and the exact byte count hold, so a lookup inside the picture needs no check of
 * its own. Reading from JSON tests the same conditions first and answers no value, so malformed
 * input does not end in the constructor's exception.
 */
#include "tepali_core/printing/receipt_logo.h"

#include <utility>

#include "tepali_core/errors.h"

namespace tepali {
namespace {

std::optional<qint64> wholeUnder(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : wholeNumber(*it);
}

} // namespace

ReceiptLogo::ReceiptLogo(int width, int height, QByteArray bits)
    : m_width(width)
    , m_height(height)
    , m_bits(std::move(bits)) {
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) {
        throw InvalidArgumentError(QStringLiteral("El logo debe medir hasta 384 × 240 puntos"));
    }
    // The parameter was moved from in the initialiser list, so the member is the one to measure.
    if (m_bits.size() != qsizetype(height) * rowBytes()) {
        throw InvalidArgumentError(QStringLiteral("Los puntos del logo no corresponden a su tamaño"));
    }
}

bool ReceiptLogo::isDark(int x, int y) const {
    // Column 10 lies in byte 10 / 8 = 1 of its row, and 7 − 10 % 8 = 5 is the shift that brings
    // its bit down to bit 0.
    const auto byte = quint8(m_bits.at(qsizetype(rowBytes()) * y + x / 8));
    return (byte >> (7 - x % 8)) & 1;
}

Json ReceiptLogo::toJson() const {
    Json json = Json::object();
    json["width"] = m_width;
    json["height"] = m_height;
    json["bits"] = m_bits.toBase64().toStdString();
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
    if (!width || !height || !bits || *width < 1 || *width > kMaxWidth || *height < 1 ||
        *height > kMaxHeight) {
        return std::nullopt;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(bits->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Width 10 and height 3 need 3 × ((10 + 7) / 8) = 6 bytes. The range test above keeps this
    // product small and the casts to int below lossless.
    if (!decoded || decoded.decoded.size() != *height * ((*width + 7) / 8)) {
        return std::nullopt;
    }
    return ReceiptLogo(int(*width), int(*height), decoded.decoded);
}

} // namespace tepali
