#pragma once

#include "tepali_core/base/errors.h"

namespace tepali {

/// A statement that SQLite refused. Carries SQLite's own message unchanged, so that a wrong key,
/// a damaged file or a full disk reaches the caller as SQLite reported it.
class SqliteError : public TepaliError {
public:
    SqliteError(QString message, int extendedCode);

    /// The primary result code (SQLITE_NOTADB, SQLITE_CONSTRAINT, ...).
    int code() const { return m_extendedCode & 0xff; }
    /// The extended result code (SQLITE_CONSTRAINT_NOTNULL, ...).
    int extendedCode() const { return m_extendedCode; }
    TEPALI_ERROR_KIND(SqliteError)

private:
    int m_extendedCode;
};

} // namespace tepali
