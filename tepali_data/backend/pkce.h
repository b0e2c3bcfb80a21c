#pragma once

#include <QString>

namespace tepali {

/// A proof-key pair of the PKCE sign-in flow: the secret verifier kept on the device and the
/// challenge sent in its place.
struct PkcePair {
    QString verifier;
    QString challenge;

    /// A new verifier of 64 random URL-safe characters and its SHA-256 challenge, base64url
    /// without padding ("S256").
    static PkcePair generate();
    static QString challengeOf(const QString& verifier);
};

} // namespace tepali
