// The builder's text helpers: the printer bytes of a line and the wrapping of a paragraph.

#include "tepali_core/escpos/escpos_builder.h"

#include <algorithm>

namespace tepali {
namespace {

struct PrinterCharacter {
    char16_t character;
    unsigned char cp850;
    char plain;
};

// The characters beyond ASCII that Spanish papers use, with their code in code page 850 and the
// plain letter or sign that an ASCII printer prints instead.
constexpr PrinterCharacter printerCharacters[] = {
    {u'á', 160, 'a'}, {u'é', 130, 'e'}, {u'í', 161, 'i'}, {u'ó', 162, 'o'}, {u'ú', 163, 'u'},
    {u'Á', 181, 'A'}, {u'É', 144, 'E'}, {u'Í', 214, 'I'}, {u'Ó', 224, 'O'}, {u'Ú', 233, 'U'},
    {u'ü', 129, 'u'}, {u'Ü', 154, 'U'}, {u'ñ', 164, 'n'}, {u'Ñ', 165, 'N'}, {u'¿', 168, '?'},
    {u'¡', 173, '!'}, {u'«', 174, '"'}, {u'»', 175, '"'}, {u'°', 248, 'o'}, {u'×', 158, 'x'},
    {u'·', 250, '-'},
};

char printerByte(char32_t codePoint, PrinterCodePage codePage) {
    if (codePoint < 32 || codePoint == 127) {
        return ' ';
    }
    if (codePoint == 0x2013 || codePoint == 0x2014) {
        return '-';
    }
    if (codePoint < 128) {
        return static_cast<char>(codePoint);
    }
    for (const PrinterCharacter& known : printerCharacters) {
        if (known.character == codePoint) {
            return codePage == PrinterCodePage::cp850 ? static_cast<char>(known.cp850) : known.plain;
        }
    }
    return '?';
}

} // namespace

QByteArray EscPosBuilder::encode(const QString& line, PrinterCodePage codePage) {
    QByteArray bytes;
    bytes.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t codePoint = line[i].unicode();
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        bytes += printerByte(codePoint, codePage);
    }
    return bytes;
}

QStringList EscPosBuilder::wrap(const QString& text, int width) {
    // A line narrower than one character could never take a letter; one is the least that wraps.
    width = std::max(width, 1);
    QStringList lines;
    for (const QString& piece : text.split(QChar('\n'))) {
        if (piece.size() <= width) {
            lines.append(piece);
            continue;
        }
        QString current;
        for (QString word : piece.split(QChar(' '), Qt::SkipEmptyParts)) {
            while (word.size() > width) {
                if (!current.isEmpty()) {
                    lines.append(current);
                    current.clear();
                }
                lines.append(word.left(width));
                word = word.mid(width);
            }
            if (!current.isEmpty() && current.size() + 1 + word.size() <= width) {
                current += QChar(' ') + word;
                continue;
            }
            if (!current.isEmpty()) {
                lines.append(current);
            }
            current = word;
        }
        lines.append(current);
    }
    return lines;
}

} // namespace tepali
