#pragma once

namespace tepali {

class SqliteConnection;
class Transaction;

/// Brings a file to the current schema version, kept in SQLite's user version. Version 1 had every
/// table but "local_records"; version 2 added it.
class SchemaMigration {
public:
    static constexpr int currentVersion = 2;

    /// A new file: every table.
    void onCreate(Transaction& transaction) const;
    /// A file of an older version: only what it lacks; old rows stay as they are.
    void onUpgrade(Transaction& transaction, int fromVersion) const;
    /// On every open: the indexes, recreated when one went missing.
    void beforeOpen(Transaction& transaction) const;

    /// Runs the three steps as the stored version asks, in one transaction, and stores the version.
    void run(SqliteConnection& connection) const;
};

} // namespace tepali
