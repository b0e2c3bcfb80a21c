#pragma once

#include <cstddef>
#include <optional>

#include <QString>
#include <QStringView>

namespace tepali {

/// One row of an enumeration's table: the value, its stored code and its Spanish label.
template <typename Value> struct CodeEntry {
    Value value;
    const char16_t* code;
    const char16_t* label;
};

/// The row of `value`; every table lists each value of its enumeration once.
template <typename Value, std::size_t N>
const CodeEntry<Value>& entryOf(const CodeEntry<Value> (&table)[N], Value value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry;
        }
    }
    return table[0];
}

/// The value whose code equals `code` exactly, as `Result` (the enumeration or the class that wraps it);
/// no value for any other text.
template <typename Result, typename Value, std::size_t N>
std::optional<Result> valueOfCode(const CodeEntry<Value> (&table)[N], QStringView code) {
    for (const auto& entry : table) {
        if (code == QStringView(entry.code)) {
            return Result(entry.value);
        }
    }
    return std::nullopt;
}

/// The code of `value` as text.
template <typename Value, std::size_t N> QString codeOf(const CodeEntry<Value> (&table)[N], Value value) {
    return QString::fromUtf16(entryOf(table, value).code);
}

/// The label of `value` as text.
template <typename Value, std::size_t N> QString labelOf(const CodeEntry<Value> (&table)[N], Value value) {
    return QString::fromUtf16(entryOf(table, value).label);
}

} // namespace tepali
