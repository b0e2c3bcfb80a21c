/*
 * Holds the contents of the preview blocks and reads single dots out of the packed image bits.
 */
#include "tepali_core/escpos/paper_block.h"

#include <utility>

namespace tepali {

PaperTextBlock::PaperTextBlock(QString text)
    : m_text(std::move(text)) {}

PaperImageBlock::PaperImageBlock(int width, int height, QByteArray bits, QString altText)
    : m_width(width)
    , m_height(height)
    , m_bits(std::move(bits))
    , m_altText(std::move(altText)) {}

bool PaperImageBlock::isDark(int x, int y) const {
    // Rows are padded to whole bytes: width 10 gives stride 2, so dot (9, 1) is bit 6 of byte 3.
    const int stride = (m_width + 7) / 8;
    return (static_cast<unsigned char>(m_bits[y * stride + x / 8]) >> (7 - x % 8)) & 1U;
}

} // namespace tepali
