#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace tepali {

/// The bytes of standard, padded Base64 text; none for any other character or a bad length.
std::optional<QByteArray> decodeBase64(const QString& text);

} // namespace tepali
