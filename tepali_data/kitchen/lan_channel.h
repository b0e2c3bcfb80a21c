#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/kitchen/lan_signer.h"

namespace tepali {

/// One opened message of the kitchen link: its type and its body object.
struct LanMessage {
    QString t;
    Json b;
};

/// The sealing state of one connection of the kitchen link: its challenge, this side's role and
/// the two counters. One channel per connection, never reused; its counters never go back.
class LanChannel {
public:
    LanChannel(LanSigner signer, QString challenge, LanRole role);

    const QString& challenge() const { return m_challenge; }
    LanRole role() const { return m_role; }
    /// Counter of the last message sealed here; 0 before the first.
    qint64 sentCounter() const { return m_sentCounter; }
    /// Counter of the last message accepted from the other side; 0 before the first.
    qint64 lastReceived() const { return m_lastReceived; }

    /// The envelope text {"v","n","iv","c"} of one message. Advances the counter before sealing,
    /// so a failure (raised) leaves a gap that the other side accepts.
    QString encode(const QString& type, const QString& deviceId, const Json& body);

    /// The message of a received frame sealed by the other side, or none for anything too long,
    /// malformed, of another version, replayed, reordered, forged or damaged. Never raises.
    std::optional<LanMessage> decode(const QString& frame);

    /// Associated data: prefix, version, role name, challenge and counter, one per line.
    QByteArray _aad(LanRole role, qint64 counter) const;

private:
    LanSigner m_signer;
    QString m_challenge;
    LanRole m_role;
    qint64 m_sentCounter = 0;
    qint64 m_lastReceived = 0;
};

} // namespace tepali
