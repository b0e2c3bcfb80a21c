#pragma once

#include <functional>
#include <optional>

#include <QByteArray>

namespace tepali::test {

/// Reads the one QR code in a picture of `width` × `height` pixels (`isDark(x, y)`) with zbar, an
/// independent decoder, in binary mode so that the bytes come back exactly as encoded. No value
/// when zbar finds no QR code.
std::optional<QByteArray> readQrCode(int width, int height, const std::function<bool(int, int)>& isDark);

} // namespace tepali::test
