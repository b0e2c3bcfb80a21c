#pragma once

#include <QString>
#include <QStringList>

namespace tepali {

/// The business configuration tables that each device mirrors, in the order they are pulled.
const QStringList& mirroredTables();

/// The backend's log of deleted configuration rows.
inline const QString kDeletedRowsTable = QStringLiteral("deleted_rows");

/// The column that holds a table's business: "id" for "businesses", "business_id" for the others.
QString businessFilterColumn(const QString& table);

} // namespace tepali
