/*
 * Keeps credentials in a hash and answers each coroutine without suspending. Every operation runs
 * the failure check first, so a failing store throws to the awaiting caller before the entries or
 * the change count are touched.
 */
#include "tepali_data/testing/in_memory_credential_store.h"

#include "tepali_core/base/errors.h"

namespace tepali {

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key) {
    failIfAsked();
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<> InMemoryCredentialStore::write(QString key, QString value) {
    failIfAsked();
    ++m_changeCount;
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemoryCredentialStore::remove(QString key) {
    failIfAsked();
    // Counts the request even when the key is absent.
    ++m_changeCount;
    m_entries.remove(key);
    co_return;
}

void InMemoryCredentialStore::failIfAsked() const {
    if (m_failing) {
        throw StateError(QStringLiteral("Almacén seguro no disponible"));
    }
}

} // namespace tepali
