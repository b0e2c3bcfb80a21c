#pragma once

#include <QHash>

#include "tepali_data/secrets/credential_store.h"

namespace tepali {

/// Secure credential storage kept in memory, for tests. `setFailing` makes every call fail as an
/// unreachable keychain does.
class InMemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString>& entries() const { return m_entries; }
    /// How many writes and removals were asked.
    int changeCount() const { return m_changeCount; }

private:
    void failIfAsked() const;

    QHash<QString, QString> m_entries;
    bool m_failing = false;
    int m_changeCount = 0;
};

} // namespace tepali
