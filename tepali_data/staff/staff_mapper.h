#pragma once

#include <QList>
#include <QStringList>

#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/staff/staff_credential.h"

namespace tepali {

/// Turns the mirrored "roles" and "workers" rows into the workers who may sign in.
class StaffMapper {
public:
    /// The tables the staff is built from, in the order they are read.
    static const QStringList& tables();

    /// Active workers of a mirrored role, sorted by name (code units). A role without a text "id" or
    /// "name" or with "permissions" that are not a list of texts, and a kept worker without a text "id",
    /// "name" or "pin_hash", fail the build with a type error.
    static QList<StaffCredential> build(const MirrorTables& rowsByTable);
};

} // namespace tepali
