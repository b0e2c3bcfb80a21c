#include "tepali_data/staff/pin_verifier.h"

#include <algorithm>
#include <memory>

#include <crypt.h>

#include <QtConcurrent/QtConcurrentMap>

#include <qcoro/qcorofuture.h>

#include "tepali_core/staff/pin_lockout.h"

namespace tepali {
namespace {

const QString bcryptPrefix = QStringLiteral("$2a$");

// The three prefixes name the same bcrypt; the hashing function is given the "$2a$" form. Anything
// else is not a bcrypt hash and must never be handed to crypt, which would read it as another scheme.
std::optional<QByteArray> bcryptSetting(const QString& hash) {
    if (hash.startsWith(QStringLiteral("$2b$")) || hash.startsWith(QStringLiteral("$2y$"))) {
        return (bcryptPrefix + hash.mid(4)).toUtf8();
    }
    if (hash.startsWith(bcryptPrefix)) {
        return hash.toUtf8();
    }
    return std::nullopt;
}

} // namespace

PinVerifier::PinVerifier(QThreadPool* pool)
    : m_pool(pool) {}

QCoro::Task<std::optional<StaffCredential>>
PinVerifier::verify(QString pin, QList<StaffCredential> staff,
                    std::optional<QString> preferredWorkerId) const {
    if (!PinLockout::isValidFormat(pin) || staff.isEmpty()) {
        co_return std::nullopt;
    }
    QList<StaffCredential> ordered = staff;
    std::stable_sort(ordered.begin(), ordered.end(), [&preferredWorkerId](const auto& a, const auto& b) {
        return a.id() == preferredWorkerId && b.id() != preferredWorkerId;
    });
    QList<HashPair> pairs;
    for (const StaffCredential& credential : std::as_const(ordered)) {
        pairs.append({credential.id(), credential.pinHash()});
    }
    // One check per worker at the same time (a wrong PIN must try them all); the ordered reduction
    // keeps the first match in the order above, whichever check ends first.
    const auto check = [pin](const HashPair& pair) -> std::optional<QString> {
        return matches(pin, pair.second) ? std::optional(pair.first) : std::nullopt;
    };
    const auto keepFirst = [](std::optional<QString>& first, const std::optional<QString>& match) {
        if (!first) {
            first = match;
        }
    };
    QFuture<std::optional<QString>> match =
        QtConcurrent::mappedReduced(m_pool, pairs, check, keepFirst, QtConcurrent::OrderedReduce);
    const std::optional<QString> id = co_await match;
    if (!id) {
        co_return std::nullopt;
    }
    for (const StaffCredential& credential : std::as_const(staff)) {
        if (credential.id() == *id) {
            const StaffCredential found = credential;
            co_return found;
        }
    }
    co_return std::nullopt;
}

bool PinVerifier::matches(const QString& pin, const QString& hash) {
    const auto setting = bcryptSetting(hash);
    if (!setting) {
        return false;
    }
    const QByteArray phrase = pin.toUtf8();
    const auto data = std::make_unique<crypt_data>();
    const char* result =
        crypt_rn(phrase.constData(), setting->constData(), data.get(), int(sizeof(crypt_data)));
    return result != nullptr && *setting == QByteArray(result);
}

} // namespace tepali
