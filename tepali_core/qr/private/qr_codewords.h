#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

namespace tepali::qr {

using Codewords = std::vector<std::uint8_t>;

/// Every codeword of a byte-mode symbol of `version` at level M, in the order they are placed: the
/// data (mode, count, bytes, terminator, padding) split into the version's blocks, each block's
/// Reed-Solomon error correction, both interleaved. The bytes must fit the version.
Codewords symbolCodewords(const QByteArray& bytes, int version);

} // namespace tepali::qr
