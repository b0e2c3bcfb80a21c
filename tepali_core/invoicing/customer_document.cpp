/*
 * Cleans, checks and classifies typed identity numbers. problemWith() and guessType() both
 * normalise first, so spaces and lower-case letters do not matter. problemWith() then leaves a RUC
 * to PeruRuc::isValid() for its prefix and check digit, and tests the other types by length and
 * characters alone.
 */
#include "tepali_core/invoicing/customer_document.h"

#include <QRegularExpression>

namespace tepali {
namespace {

bool matches(const QString& text, const char* pattern) {
    // hasMatch() accepts a match anywhere in the text, so the patterns must carry ^ and $
    // themselves.
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

} // namespace

std::optional<QString> problemWith(CustomerDocType type, const QString& number) {
    const QString normalized = normalizeDocNumber(number);
    switch (type) {
    case CustomerDocType::dni:
        if (matches(normalized, "^[0-9]{8}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El DNI tiene 8 dígitos");
    case CustomerDocType::ruc:
        if (PeruRuc::isValid(normalized)) {
            return std::nullopt;
        }
        return QStringLiteral("El RUC no es válido: revisa los 11 dígitos");
    case CustomerDocType::foreignerCard:
        if (matches(normalized, "^[A-Z0-9]{8,12}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El carné de extranjería tiene de 8 a 12 caracteres");
    case CustomerDocType::passport:
        if (matches(normalized, "^[A-Z0-9]{5,12}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El pasaporte tiene de 5 a 12 caracteres");
    }
    return std::nullopt;
}

QString normalizeDocNumber(const QString& text) {
    QString joined;
    joined.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            joined += c;
        }
    }
    return joined.toUpper();
}

namespace PeruRuc {

bool isValid(const QString& text) {
    // Trims just the ends: a direct call refuses a number with inner spaces, which problemWith()
    // would have removed.
    const QString ruc = text.trimmed();
    if (!matches(ruc, "^(10|15|16|17|20)[0-9]{9}$")) {
        return false;
    }
    static constexpr int kWeights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        sum += ruc[i].digitValue() * kWeights[i];
    }
    // For 2000000000 the sum is 10 and the digit 11 - 10 = 1. Remainders 0 and 1 give 11 and 10,
    // which % 10 turns into 1 and 0.
    const int checkDigit = (11 - sum % 11) % 10;
    return ruc[10].digitValue() == checkDigit;
}

} // namespace PeruRuc

namespace PeruDocuments {

std::optional<CustomerDocType> guessType(const QString& text) {
    const QString normalized = normalizeDocNumber(text);
    // Eight digits also fit the foreigner card and passport patterns; DNI is preferred.
    if (matches(normalized, "^[0-9]{8}$")) {
        return CustomerDocType::dni;
    }
    if (matches(normalized, "^[0-9]{11}$")) {
        return CustomerDocType::ruc;
    }
    return std::nullopt;
}

} // namespace PeruDocuments

} // namespace tepali
