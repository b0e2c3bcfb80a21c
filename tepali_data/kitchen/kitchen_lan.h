#pragma once

#include <QString>

namespace tepali {

/// The fixed texts and numbers of the kitchen link, version 3. The kitchen display uses the very
/// same values; changing any of them breaks every link in the field.
namespace KitchenLan {

/// The protocol version, sent as a number in envelopes and as text in the challenge query.
inline constexpr int version = 3;
inline constexpr char versionText[] = "3";
inline constexpr quint16 defaultPort = 45800;
inline constexpr char webSocketPath[] = "/tepali-cocina";
inline constexpr char challengePath[] = "/tepali-cocina/reto";
inline constexpr char connectHeader[] = "x-tepali-firma";

/// HKDF info label of the connect-proof key (25 ASCII characters).
inline constexpr char challengeKeyLabel[] = "tepali-cocina v3 reto key";
/// HKDF info label of the message key (30 ASCII characters).
inline constexpr char messageKeyLabel[] = "tepali-cocina v3 messages aead";
/// Prefix of the connect proof and of every message's associated data (11 ASCII characters).
inline constexpr char prefix[] = "tepali-lan/";
/// The connect word of the proof, with a line feed before and after it (8 letters, 10 characters).
inline constexpr char connectWord[] = "\nconectar\n";

static_assert(sizeof(challengeKeyLabel) - 1 == 25);
static_assert(sizeof(messageKeyLabel) - 1 == 30);
static_assert(sizeof(prefix) - 1 == 11);
static_assert(sizeof(connectWord) - 1 == 10);

/// The largest frame, in characters, that is examined at all.
inline constexpr qsizetype maxFrameLength = 1'048'576;
/// The largest WebSocket message or frame, in bytes, that is received at all: a little above the
/// largest frame examined, so that an envelope of that many characters still arrives. A larger one
/// closes the connection as soon as its header announces it, before any of it is buffered.
inline constexpr quint64 maxIncomingBytes = maxFrameLength + 4'096;

/// A fresh hello nonce: 16 random bytes in padded URL-safe Base64 (24 characters).
QString nonce();

} // namespace KitchenLan

} // namespace tepali
