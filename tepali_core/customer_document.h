#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace tepali {

/// A Peruvian identity document type; its code is the tax authority's document code.
class CustomerDocType {
public:
    enum class Value { dni, ruc, foreignerCard, passport };
    using enum Value;

    constexpr CustomerDocType(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    /// "1" (DNI), "6" (RUC), "4" (foreigner card) or "7" (passport).
    QString code() const;
    /// "DNI", "RUC", "Carné de extranjería" or "Pasaporte".
    QString label() const;

    /// The problem of `number` (normalised first) for this type, or no value when it is valid.
    std::optional<QString> problemWith(const QString& number) const;

    /// Removes every white-space character and upper-cases the rest.
    static QString normalize(const QString& text);
    /// The type whose code equals the text exactly; no value for any other text or none.
    static std::optional<CustomerDocType> fromCode(const std::optional<QString>& code);
    /// The four types in their order.
    static const QList<CustomerDocType>& all();

private:
    Value m_value;
};

namespace PeruRuc {

/// Whether the trimmed text is an 11-digit RUC with a known prefix and the right check digit.
bool isValid(const QString& text);

} // namespace PeruRuc

namespace PeruDocuments {

/// The type a typed number suggests: 8 digits a DNI, 11 digits a RUC (check digit not tested).
std::optional<CustomerDocType> guessType(const QString& text);

} // namespace PeruDocuments

} // namespace tepali
