/*
 * Makes a random verifier and derives the challenge from its text.
 */
#include "tepali_data/backend/pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tepali {

PkcePair PkcePair::generate() {
    // 48 bytes are filled as 12 whole 32-bit numbers and, being a multiple of 3, encode to exactly
    // 64 characters.
    QByteArray bytes(48, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString verifier =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return PkcePair{verifier, challengeOf(verifier)};
}

QString PkcePair::challengeOf(const QString& verifier) {
    // Hashes the verifier's characters, not the random bytes behind them.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace tepali
