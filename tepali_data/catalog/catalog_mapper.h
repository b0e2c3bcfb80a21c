#pragma once

#include <string_view>

#include <QList>

#include "tepali_core/json.h"
#include "tepali_data/catalog/catalog_snapshot.h"
#include "tepali_data/mirror/mirror_store.h"

namespace tepali {

/// Turns mirrored configuration rows into the catalogue. Inactive, deleted and orphaned rows are left
/// out; the first row that breaks a rule fails the whole build, so no partial catalogue exists.
class CatalogMapper {
public:
    /// The tables a catalogue is built from, in the order they are read.
    static const QStringList& tables();

    /// The catalogue of the rows; a table missing from `rowsByTable` counts as empty. Raises a format
    /// error for a missing or non-text required key ("Falta «color» en una fila del catálogo") and a
    /// type error for "tags" that are not a list or a discount "kind" that is not a text.
    static CatalogSnapshot build(const MirrorTables& rowsByTable);

    /// Orders rows by "sort_order" (read as a whole number), then by `labelKey` compared by code units,
    /// a missing label counting as empty.
    static bool bySortThenName(const Json& a, const Json& b);
    static bool bySortThenLabel(const Json& a, const Json& b);
};

} // namespace tepali
