#pragma once

#include <array>
#include <optional>

#include <QString>

#include "tepali_core/base/enum_table.h"

namespace tepali {

/// A Peruvian identity document type; its code is the tax authority's document code.
enum class CustomerDocType { dni, ruc, foreignerCard, passport };

template <> struct EnumTable<CustomerDocType> {
    static constexpr std::array entries{
        LabelledEntry<CustomerDocType>{CustomerDocType::dni, "1", "DNI"},
        LabelledEntry<CustomerDocType>{CustomerDocType::ruc, "6", "RUC"},
        LabelledEntry<CustomerDocType>{CustomerDocType::foreignerCard, "4", "Carné de extranjería"},
        LabelledEntry<CustomerDocType>{CustomerDocType::passport, "7", "Pasaporte"},
    };
};

/// A typed document number with every white-space character removed and the rest upper-cased.
QString normalizeDocNumber(const QString& text);

/// The problem of `number` (normalised first) for the type, or no value when it is valid.
std::optional<QString> problemWith(CustomerDocType type, const QString& number);

namespace PeruRuc {

/// Whether the trimmed text is an 11-digit RUC with a known prefix and the right check digit.
bool isValid(const QString& text);

} // namespace PeruRuc

namespace PeruDocuments {

/// The type a typed number suggests: 8 digits a DNI, 11 digits a RUC (check digit not tested).
std::optional<CustomerDocType> guessType(const QString& text);

} // namespace PeruDocuments

} // namespace tepali
