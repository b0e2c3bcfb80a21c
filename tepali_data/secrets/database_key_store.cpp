/*
 * Supplies the local database's key: a valid stored key is returned as it is, otherwise a new one
 * is generated and stored before it is handed out.
 */
#include "tepali_data/secrets/database_key_store.h"

#include <array>
#include <utility>

#include <QByteArray>
#include <QRegularExpression>

#include <openssl/rand.h>

#include "tepali_core/base/errors.h"

namespace tepali {

DatabaseKeyStore::DatabaseKeyStore(std::shared_ptr<CredentialStore> storage)
    : m_storage(std::move(storage)) {}

QCoro::Task<QString> DatabaseKeyStore::readOrCreate() {
    // If the read fails, its exception leaves here, so a storage that cannot be reached does not
    // lead to a new key.
    const std::optional<QString> stored = co_await m_storage->read(storageKey);
    if (stored && isValid(*stored)) {
        co_return *stored;
    }
    const QString key = generate();
    // Stored before it is returned: if the write throws, the caller gets no key that would be lost
    // later.
    co_await m_storage->write(storageKey, key);
    co_return key;
}

QString DatabaseKeyStore::generate() {
    std::array<unsigned char, 32> bytes{};
    // Only 1 means success; without this check the zero-filled array could become the key.
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1) {
        throw StateError(QStringLiteral(
            "No se pudo generar la clave de la base local: falta una fuente aleatoria segura"));
    }
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // Each byte becomes two lowercase digits, so 32 bytes give the 64 that `isValid` expects.
    return QString::fromLatin1(raw.toHex());
}

bool DatabaseKeyStore::isValid(const QString& text) {
    // The anchored pattern must match the whole text, so even a trailing newline is refused.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return pattern.match(text).hasMatch();
}

} // namespace tepali
