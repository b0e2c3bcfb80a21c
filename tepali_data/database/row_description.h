#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// The fields of a row value in order, for its text form ("OutboxOp(id: ..., attempts: 0)") and its
/// JSON form (field names as keys, times as milliseconds since the epoch).
class RowDescription {
public:
    explicit RowDescription(QString rowName);

    RowDescription& field(const char* name, const QString& value);
    RowDescription& field(const char* name, const std::optional<QString>& value);
    RowDescription& field(const char* name, qint64 value);
    RowDescription& field(const char* name, const QDateTime& value);
    RowDescription& field(const char* name, const std::optional<QDateTime>& value);

    QString text() const;
    Json json() const;

private:
    RowDescription& add(const char* name, QString text, Json json);

    QString m_rowName;
    QStringList m_texts;
    Json m_json = Json::object();
};

} // namespace tepali
