#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/errors.h"

namespace tepali {

/// The table of an enumeration: specialised next to each enumeration with
/// `static constexpr std::array entries` (each entry has at least `value` and `code`, in the
/// enumeration's order) and, when an unknown code is an error, `static constexpr const char*
/// unknownCode` holding the message.
template <typename Enum> struct EnumTable;

/// An entry of an enumeration that has only a stored code.
template <typename Enum> struct CodedEntry {
    Enum value;
    const char* code;
};

/// An entry of an enumeration with a stored code and a Spanish label.
template <typename Enum> struct LabelledEntry {
    Enum value;
    const char* code;
    const char* label;
};

/// The table entry of a value.
template <typename Enum> const auto& entryOf(Enum value) {
    for (const auto& entry : EnumTable<Enum>::entries) {
        if (entry.value == value) {
            return entry;
        }
    }
    return EnumTable<Enum>::entries.front();
}

/// The stored code of a value ("dine_in").
template <typename Enum> QString codeOf(Enum value) {
    return QString::fromUtf8(entryOf(value).code);
}

/// The Spanish label of a value, for enumerations that carry one.
template <typename Enum> QString labelOf(Enum value) {
    return QString::fromUtf8(entryOf(value).label);
}

/// Every value, in the enumeration's order.
template <typename Enum> QList<Enum> valuesOf() {
    QList<Enum> values;
    for (const auto& entry : EnumTable<Enum>::entries) {
        values.append(entry.value);
    }
    return values;
}

/// The value with exactly this code; none for any other text.
template <typename Enum> std::optional<Enum> tryFromCode(const QString& code) {
    for (const auto& entry : EnumTable<Enum>::entries) {
        if (code == QString::fromUtf8(entry.code)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

/// The value with exactly this code; any other text raises the enumeration's invalid-argument
/// message for the argument "code".
template <typename Enum> Enum fromCode(const QString& code) {
    if (const auto value = tryFromCode<Enum>(code)) {
        return *value;
    }
    throw InvalidArgumentError(QString::fromUtf8(EnumTable<Enum>::unknownCode), QStringLiteral("code"), code);
}

} // namespace tepali
