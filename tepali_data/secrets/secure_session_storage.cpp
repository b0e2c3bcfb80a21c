/*
 * Keeps one sign-in session as a text entry in a credential store and adopts a session still lying
 * in the plain QSettings store. initialize() runs that move and only logs its failures; the other
 * methods go straight to the credential store under one fixed key, so a moved session is what
 * readSession() gives afterwards. A failed read counts as "no session", while failures to store or
 * remove reach the caller.
 */
#include "tepali_data/secrets/secure_session_storage.h"

#include <utility>

#include <QUrl>

#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

SecureSessionStorage::SecureSessionStorage(QString backendUrl, std::shared_ptr<CredentialStore> storage,
                                           PreferencesOpener openPreferences)
    : m_backendUrl(std::move(backendUrl))
    , m_storage(std::move(storage))
    , m_openPreferences(std::move(openPreferences)) {}

QString SecureSessionStorage::plainStoreKey(const QString& backendUrl) {
    const QString host = QUrl(backendUrl).host();
    if (host.isEmpty()) {
        return {};
    }
    return QStringLiteral("sb-") + host.section(u'.', 0, 0) + QStringLiteral("-auth-token");
}

std::unique_ptr<QSettings> SecureSessionStorage::applicationPreferences() {
    return std::make_unique<QSettings>();
}

QCoro::Task<> SecureSessionStorage::initialize() {
    try {
        co_await moveFromPlainStore();
    } catch (const std::exception& error) {
        // The client goes on with whatever secure storage holds; the move is tried again next run.
        qCWarning(backendLog).noquote()
            << "Could not move the session into secure storage:" << failureReason(error);
    }
}

QCoro::Task<> SecureSessionStorage::moveFromPlainStore() {
    const QString oldKey = plainStoreKey(m_backendUrl);
    if (oldKey.isEmpty()) {
        co_return;
    }
    std::unique_ptr<QSettings> preferences = m_openPreferences();
    // A store that did not load properly is neither read nor changed, so its session can still
    // move in a later run.
    if (preferences->status() != QSettings::NoError) {
        co_return;
    }
    const QString oldSession = preferences->value(oldKey).toString();
    if (oldSession.isEmpty()) {
        co_return;
    }
    // A secure session wins over the plain one. Both awaits stand before the removal, so an
    // exception from either leaves the plain copy in place.
    if (!(co_await m_storage->read(storageKey))) {
        co_await m_storage->write(storageKey, oldSession);
    }
    preferences->remove(oldKey);
    preferences->sync();
}

QCoro::Task<bool> SecureSessionStorage::hasSession() {
    co_return (co_await readSession()).has_value();
}

QCoro::Task<std::optional<QString>> SecureSessionStorage::readSession() {
    try {
        co_return co_await m_storage->read(storageKey);
    } catch (const std::exception& error) {
        // Unreadable storage reads as no session: the client then starts signed out.
        qCWarning(backendLog).noquote() << "Could not read the stored session:" << failureReason(error);
        co_return std::nullopt;
    }
}

QCoro::Task<> SecureSessionStorage::storeSession(QString session) {
    // Not caught, unlike in readSession(): the caller must learn that the session was not kept.
    co_await m_storage->write(storageKey, session);
}

QCoro::Task<> SecureSessionStorage::removeSession() {
    co_await m_storage->remove(storageKey);
}

} // namespace tepali
