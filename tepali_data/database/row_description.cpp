/*
 * Builds the text and JSON forms of a row side by side. The field overloads turn a value into both
 * forms and end in add, where the two are stored, and the order of the calls sets the order in the
 * text.
 */
#include "tepali_data/database/row_description.h"

#include <utility>

namespace tepali {
namespace {

const QString nullText = QStringLiteral("null");

} // namespace

RowDescription::RowDescription(QString rowName)
    : m_rowName(std::move(rowName)) {}

RowDescription& RowDescription::field(const char* name, const QString& value) {
    return add(name, value, value);
}

// In the text form a missing value looks the same as the text "null"; the JSON form keeps them
// apart.
RowDescription& RowDescription::field(const char* name, const std::optional<QString>& value) {
    return value ? field(name, *value) : add(name, nullText, nullptr);
}

RowDescription& RowDescription::field(const char* name, qint64 value) {
    return add(name, QString::number(value), value);
}

// The ISO text stops at whole seconds while the JSON number keeps milliseconds.
RowDescription& RowDescription::field(const char* name, const QDateTime& value) {
    return add(name, value.toString(Qt::ISODate), value.toMSecsSinceEpoch());
}

RowDescription& RowDescription::field(const char* name, const std::optional<QDateTime>& value) {
    return value ? field(name, *value) : add(name, nullText, nullptr);
}

QString RowDescription::text() const {
    return m_rowName + u'(' + m_texts.join(QStringLiteral(", ")) + u')';
}

Json RowDescription::json() const {
    return m_json;
}

RowDescription& RowDescription::add(const char* name, QString text, Json json) {
    m_texts.append(QString::fromLatin1(name) + QStringLiteral(": ") + text);
    m_json[name] = std::move(json);
    return *this;
}

} // namespace tepali
