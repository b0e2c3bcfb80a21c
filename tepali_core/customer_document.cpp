/*
 * Turns Peruvian document types into codes and labels and checks the numbers typed for them. The
 * table below feeds the lookups in both directions. problemWith normalises a number and then tests
 * it against a pattern or, for a RUC, hands it to PeruRuc::isValid. guessType normalises too but
 * looks only at the count of digits, so a RUC it suggests can still fail problemWith.
 */
#include "tepali_core/customer_document.h"

#include <QRegularExpression>

#include "tepali_core/code_table.h"

namespace tepali {
namespace {

constexpr CodeEntry<CustomerDocType::Value> kTypes[] = {
    {CustomerDocType::dni, u"1", u"DNI"},
    {CustomerDocType::ruc, u"6", u"RUC"},
    {CustomerDocType::foreignerCard, u"4", u"Carné de extranjería"},
    {CustomerDocType::passport, u"7", u"Pasaporte"},
};

bool matches(const QString& text, const char* pattern) {
    // hasMatch accepts a match anywhere in the text, so every pattern needs its own ^ and $ to
    // cover the whole number.
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

} // namespace

QString CustomerDocType::code() const {
    return codeOf(kTypes, m_value);
}

QString CustomerDocType::label() const {
    return labelOf(kTypes, m_value);
}

std::optional<QString> CustomerDocType::problemWith(const QString& number) const {
    const QString normalized = normalize(number);
    switch (m_value) {
    case dni:
        if (matches(normalized, "^[0-9]{8}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El DNI tiene 8 dígitos");
    case ruc:
        if (PeruRuc::isValid(normalized)) {
            return std::nullopt;
        }
        return QStringLiteral("El RUC no es válido: revisa los 11 dígitos");
    case foreignerCard:
        if (matches(normalized, "^[A-Z0-9]{8,12}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El carné de extranjería tiene de 8 a 12 caracteres");
    case passport:
        if (matches(normalized, "^[A-Z0-9]{5,12}$")) {
            return std::nullopt;
        }
        return QStringLiteral("El pasaporte tiene de 5 a 12 caracteres");
    }
    return std::nullopt;
}

QString CustomerDocType::normalize(const QString& text) {
    QString joined;
    joined.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            joined += c;
        }
    }
    return joined.toUpper();
}

std::optional<CustomerDocType> CustomerDocType::fromCode(const std::optional<QString>& code) {
    if (!code) {
        return std::nullopt;
    }
    return valueOfCode<CustomerDocType>(kTypes, *code);
}

const QList<CustomerDocType>& CustomerDocType::all() {
    static const QList<CustomerDocType> types{dni, ruc, foreignerCard, passport};
    return types;
}

namespace PeruRuc {

bool isValid(const QString& text) {
    const QString ruc = text.trimmed();
    // This test must come first: the code below indexes ten digits and the check digit, and relies
    // on digitValue giving 0 to 9 for each.
    if (!matches(ruc, "^(10|15|16|17|20)[0-9]{9}$")) {
        return false;
    }
    static constexpr int kWeights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        sum += ruc[i].digitValue() * kWeights[i];
    }
    // Remainders 0 and 1 give 11 and 10, which the final % 10 turns into 1 and 0. For 2000000000
    // the sum is 2 × 5 = 10, the remainder 10 and the check digit 1, so 20000000001 passes.
    const int checkDigit = (11 - sum % 11) % 10;
    return ruc[10].digitValue() == checkDigit;
}

} // namespace PeruRuc

namespace PeruDocuments {

std::optional<CustomerDocType> guessType(const QString& text) {
    const QString normalized = CustomerDocType::normalize(text);
    // Spaces are already gone, so "1234 5678" counts as eight digits.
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
