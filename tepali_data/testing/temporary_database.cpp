/*
 * Pairs a temporary folder with one key generated at construction, so each open uses the same key
 * and the same location.
 */
#include "tepali_data/testing/temporary_database.h"

#include "tepali_data/secrets/database_key_store.h"

namespace tepali {

TemporaryDatabase::TemporaryDatabase()
    : m_key(DatabaseKeyStore::generate()) {}

std::shared_ptr<TepaliLocalDatabase> TemporaryDatabase::open() const {
    return TepaliLocalDatabase::openEncrypted(m_key, location());
}

DatabaseLocation TemporaryDatabase::location() const {
    return {m_folder.path(), m_folder.path()};
}

} // namespace tepali
