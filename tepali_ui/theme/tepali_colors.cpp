/*
 * Turns stored colour text into QColor and mixes colours: category normalises the text, passes it
 * through a fixed table to fromHex, and turns that method's FormatError into grey.
 */
#include "tepali_ui/theme/tepali_colors.h"

#include <QHash>

#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Keys are upper case with a leading "#", so look up only text in that form.
const QHash<QString, QString>& mutedCategoryColors() {
    static const QHash<QString, QString> table{
        {QStringLiteral("#15803D"), QStringLiteral("#2F6B4F")},
        {QStringLiteral("#C2410C"), QStringLiteral("#A4552C")},
        {QStringLiteral("#0E7490"), QStringLiteral("#2D6A80")},
        {QStringLiteral("#BE185D"), QStringLiteral("#8E3B62")},
        {QStringLiteral("#7C4A1E"), QStringLiteral("#7A5A3A")},
        {QStringLiteral("#B45309"), QStringLiteral("#8C661C")},
        {QStringLiteral("#6D4AE0"), QStringLiteral("#5B4B9A")},
    };
    return table;
}

} // namespace

QColor TepaliColors::fromHex(const QString& text) {
    const QString digits = text.startsWith(u'#') ? text.mid(1) : text;
    if (digits.size() != 6) {
        throw FormatError(QStringLiteral("Color inválido"), text);
    }
    // In base 16 toUInt would also accept "0x1234", which has six characters, so each one is
    // checked first.
    for (QChar c : digits) {
        if (!isHexDigit(c)) {
            throw FormatError(QStringLiteral("Dígito hexadecimal inválido"), text);
        }
    }
    return QColor::fromRgb(0xFF000000u | digits.toUInt(nullptr, 16));
}

QColor TepaliColors::category(const QString& text) {
    const QString stored = text.trimmed().toUpper();
    try {
        // The text is its own default: "#123456" has no entry and passes through unchanged.
        return fromHex(mutedCategoryColors().value(stored, stored));
    } catch (const FormatError&) {
        return QColor::fromRgba(kMuted);
    }
}

QColor TepaliColors::shadow(int alpha) {
    return QColor::fromRgb(0, 0, 0, alpha);
}

QColor TepaliColors::blend(const QColor& from, const QColor& to, qreal t) {
    // Halfway from red 0 to red 1 gives 0.5; the alpha of both inputs is ignored.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

} // namespace tepali
