#pragma once

#include <QList>

#include "tepali_core/base/json.h"
#include "tepali_data/catalog/catalog_snapshot.h"
#include "tepali_data/mirror/mirror_store.h"

namespace tepali {

/// Turns mirrored configuration rows into the catalogue. Inactive, deleted and orphaned rows are left
/// out, and so is a product whose price cannot be read (with a warning line); the first row that
/// breaks a rule fails the whole build, so no partial catalogue exists. Lists are ordered by
/// "sort_order" (a whole number), then by name (tables by label) compared by code units, so "Zapallo"
/// comes before "arroz".
class CatalogMapper {
public:
    /// The tables a catalogue is built from, in the order they are read.
    static const QStringList& tables();

    /// The catalogue of the rows; a table missing from `rowsByTable` counts as empty. Raises a format
    /// error for a missing or non-text required key ("Falta «color» en una fila del catálogo") and a
    /// type error for "tags" that are not a list or a discount "kind" that is not a text.
    static CatalogSnapshot build(const MirrorTables& rowsByTable);
};

} // namespace tepali
