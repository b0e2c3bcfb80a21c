#pragma once

#include <QString>

#include "tepali_data/database/companion.h"
#include "tepali_data/database/row_value.h"
#include "tepali_data/database/table.h"

namespace tepali {

/// One row of "mirror_rows": a row of the business configuration as last pulled.
class MirrorRow : public RowValue<MirrorRow> {
public:
    MirrorRow(QString entity, QString id, QString businessId, qint64 syncSeq, QString payload);
    static MirrorRow fromRow(const SqlRow& row);

    const QString& entity() const { return m_entity; }
    const QString& id() const { return m_id; }
    const QString& businessId() const { return m_businessId; }
    qint64 syncSeq() const { return m_syncSeq; }
    const QString& payload() const { return m_payload; }

    bool operator==(const MirrorRow&) const = default;
    /// The fields in order, for the text and JSON forms.
    RowDescription describe() const;

private:
    QString m_entity;
    QString m_id;
    QString m_businessId;
    qint64 m_syncSeq;
    QString m_payload;
};

class MirrorRowsCompanion : public Companion<MirrorRowsCompanion> {
public:
    static MirrorRowsCompanion insert(const QString& entity, const QString& id, const QString& businessId,
                                      qint64 syncSeq, const QString& payload);
};

class MirrorRowsTable : public Table<MirrorRow, MirrorRowsCompanion> {
public:
    MirrorRowsTable();
};

} // namespace tepali
