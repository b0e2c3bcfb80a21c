/*
 * Builds the printer bytes, the layout text and the preview blocks of one paper side by side.
 * Paragraphs go through text(), which pair(), divider() and the fallback of qr() also use;
 * raster() and the normal path of qr() pack dots into a bitmap and hand it to image(). Lines
 * gather in m_pendingText until an image closes them into a text block, so the blocks stay in
 * paper order. Operations append to what is there, so they must be called in the order of the
 * paper, and cut() adds to the bytes alone.
 */
#include "tepali_core/escpos/escpos_builder.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "tepali_core/base/errors.h"
#include "tepali_core/escpos/paper_text.h"
#include "tepali_core/qr/qr_code.h"

namespace tepali {
namespace {

constexpr char ESC = 27;
constexpr char FS = 28;
constexpr char GS = 29;
constexpr char LF = 10;

// Each value is one byte; sizes given as whole numbers keep their low byte.
void append(QByteArray& bytes, std::initializer_list<int> values) {
    for (const int value : values) {
        bytes += static_cast<char>(value & 0xFF);
    }
}

// GS ! takes the height factor in the low half of its byte and the width factor in the high half,
// each less one: 1 doubles the height alone, 0x11 doubles both. So only `big` halves the
// characters on a line.
int sizeCommand(PrintSize size) {
    switch (size) {
    case PrintSize::normal:
        return 0;
    case PrintSize::tall:
        return 1;
    case PrintSize::big:
        return 0x11;
    }
    return 0;
}

int lineWidth(PaperWidth width, PrintSize size) {
    return size == PrintSize::big ? charsPerLine(width) / 2 : charsPerLine(width);
}

// Bits are only switched on, so the bitmap must start zeroed. For x = 10 the byte is the row's
// second and the mask is 0x80 >> 2 = 0x20.
void setBit(char* bitmap, int stride, int x, int y) {
    bitmap[y * stride + x / 8] = static_cast<char>(bitmap[y * stride + x / 8] | (0x80 >> (x % 8)));
}

} // namespace

EscPosBuilder::EscPosBuilder(PrinterCodePage codePage, PaperWidth width)
    : m_codePage(codePage)
    , m_width(width) {
    append(m_bytes, {ESC, '@'});
    if (codePage == PrinterCodePage::cp850) {
        // FS . leaves the two-byte Kanji mode, in which codes above 127 could be read as parts of
        // one character instead of as accented letters.
        append(m_bytes, {ESC, 't', 2, FS, '.'});
    }
}

int EscPosBuilder::dotsPerLine() const {
    return m_width == PaperWidth::mm58 ? 384 : 576;
}

void EscPosBuilder::addLine(const QString& line) {
    m_layout += line;
    m_layout += QChar(LF);
    m_pendingText += line;
    m_pendingText += QChar(LF);
}

void EscPosBuilder::text(const QString& text, PrintAlign align, bool bold, PrintSize size) {
    const QStringList lines = wrap(text, lineWidth(m_width, size));
    append(m_bytes, {ESC, 'a', static_cast<int>(align), ESC, 'E', bold ? 1 : 0, GS, '!', sizeCommand(size)});
    const int widthFactor = size == PrintSize::big ? 2 : 1;
    for (const QString& line : lines) {
        m_bytes += encode(line, m_codePage);
        m_bytes += LF;
        // The printer aligns by itself; these spaces serve the layout and the preview. A big
        // character takes two columns, so 9 centred ones on 58 mm paper leave 32 - 18 = 14, halved
        // to 7.
        qsizetype padding = std::max<qsizetype>(0, charsPerLine(m_width) - widthFactor * line.size());
        if (align == PrintAlign::left) {
            padding = 0;
        } else if (align == PrintAlign::center) {
            padding /= 2;
        }
        addLine(QString(padding, QChar(' ')) + line);
    }
    append(m_bytes, {GS, '!', 0, ESC, 'E', 0, ESC, 'a', 0});
}

void EscPosBuilder::pair(const QString& left, const QString& right, bool bold, PrintSize size) {
    const qsizetype width = lineWidth(m_width, size);
    // The 1 is the smallest gap allowed. Short texts are filled up to exactly `width`, which
    // wrap() passes through with the run of spaces intact.
    if (left.size() + right.size() + 1 <= width) {
        text(left + QString(width - left.size() - right.size(), QChar(' ')) + right, PrintAlign::left, bold,
             size);
    } else {
        text(left, PrintAlign::left, bold, size);
        text(right, PrintAlign::right, bold, size);
    }
}

void EscPosBuilder::divider() {
    text(QString(charsPerLine(m_width), QChar('-')));
}

void EscPosBuilder::feed(int lines) {
    // Clamped before it is used twice: append() would keep only the low byte, so 300 would feed 44
    // lines while the layout gained 300.
    const int count = std::clamp(lines, 0, 255);
    append(m_bytes, {ESC, 'd', count});
    for (int i = 0; i < count; ++i) {
        addLine(QString());
    }
}

void EscPosBuilder::cut() {
    append(m_bytes, {GS, 'V', 66, 3});
}

void EscPosBuilder::finish(bool cut) {
    if (cut) {
        feed(3);
        this->cut();
    } else {
        feed(5);
    }
}

void EscPosBuilder::raster(int width, int height, const std::function<bool(int x, int y)>& isDark,
                           const QString& altText, int spaceAfter) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int stride = (width + 7) / 8;
    QByteArray bits(stride * height, '\0');
    char* const data = bits.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isDark(x, y)) {
                setBit(data, stride, x, y);
            }
        }
    }
    image(PaperImageBlock(width, height, bits, altText), spaceAfter);
}

void EscPosBuilder::image(const PaperImageBlock& block, int spaceAfter) {
    const int width = block.width();
    const int height = block.height();
    const int stride = (width + 7) / 8;
    // On 58 mm paper an image 100 dots wide moves by (384 - 100) / 2 = 142 dots, which is 17 bytes
    // and 6 bits. At the paper's width or beyond, the shift is 0.
    const int printedWidth = width < dotsPerLine() ? dotsPerLine() : width;
    const int printedStride = (printedWidth + 7) / 8;
    const int shift = (printedWidth - width) / 2;

    // The image's rows moved right by `shift` dots: whole bytes, then the remaining bits.
    QByteArray printed(printedStride * height, '\0');
    const auto* const own = reinterpret_cast<const unsigned char*>(block.bits().constData());
    auto* const out = reinterpret_cast<unsigned char*>(printed.data());
    const int byteShift = shift / 8;
    const int bitShift = shift % 8;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < stride; ++i) {
            const unsigned value = own[y * stride + i];
            const int target = y * printedStride + byteShift + i;
            out[target] |= static_cast<unsigned char>(value >> bitShift);
            // The low bits pushed out of a byte belong to the next one. After the row's last byte
            // only the unused filler bits of the image remain, and writing them would mark the
            // next row or, on the last row, run past the buffer.
            if (bitShift != 0 && byteShift + i + 1 < printedStride) {
                out[target + 1] |= static_cast<unsigned char>(value << (8 - bitShift));
            }
        }
    }

    // GS v 0 wants the bytes per row and then the rows, low byte first. append() masks each value,
    // so 300 rows go out as 44, 1.
    append(m_bytes, {ESC, 'a', 0, GS, 'v', '0', 0, printedStride, printedStride >> 8, height, height >> 8});
    m_bytes += printed;
    m_bytes += LF;
    if (spaceAfter > 0) {
        append(m_bytes, {ESC, 'J', std::min(spaceAfter, 255)});
    }

    const qsizetype padding = std::max<qsizetype>(0, (charsPerLine(m_width) - block.altText().size()) / 2);
    m_layout += QString(padding, QChar(' ')) + block.altText() + QChar(LF);
    if (!m_pendingText.isEmpty()) {
        m_blocks.append(PaperTextBlock(m_pendingText));
        m_pendingText.clear();
    }
    m_blocks.append(block);
}

void EscPosBuilder::qr(const QString& text) {
    std::optional<QrCode> code;
    try {
        // Nothing has been written when encode() throws, so the fallback starts from an untouched
        // paper.
        code = QrCode::encode(text);
    } catch (const QrTooLongException&) {
        // The text comes from outside (a stored document's QR text): the preview must show what the
        // printer gets, with no control character.
        this->text(paperText(text), PrintAlign::center);
        return;
    }
    const int size = code->size();
    // dotsPerLine × 0.55 / (size + 8), truncated, in whole numbers.
    const int module = std::clamp(dotsPerLine() * 11 / (20 * (size + 8)), 2, 6);
    const int side = module * (size + 8);
    const int stride = (side + 7) / 8;

    // The symbol drawn with its four-module light margin: each module row is drawn once and
    // repeated for the module's height.
    QByteArray bits(stride * side, '\0');
    char* const data = bits.data();
    for (int row = 0; row < size; ++row) {
        const int firstDotRow = (row + 4) * module;
        for (int column = 0; column < size; ++column) {
            if (code->isDark(row, column)) {
                for (int x = (column + 4) * module; x < (column + 5) * module; ++x) {
                    setBit(data, stride, x, firstDotRow);
                }
            }
        }
        for (int y = firstDotRow + 1; y < firstDotRow + module; ++y) {
            std::copy_n(data + firstDotRow * stride, stride, data + y * stride);
        }
    }
    image(PaperImageBlock(side, side, bits, QStringLiteral("[código QR]")), 0);
}

QList<PaperBlock> EscPosBuilder::blocks() const {
    QList<PaperBlock> result = m_blocks;
    if (!m_pendingText.isEmpty()) {
        result.append(PaperTextBlock(m_pendingText));
    }
    return result;
}

} // namespace tepali
