#pragma once

#include <optional>

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include "tepali_data/kitchen/kitchen_lan.h"

namespace tepali {

/// Where a kitchen display listens: a dotted IPv4 host, kept as written, and a port.
class KitchenEndpoint {
public:
    explicit KitchenEndpoint(QString host, quint16 port = KitchenLan::defaultPort);

    /// An endpoint of "host" or "host:port" text (trimmed); none for anything else, a part above
    /// 255 or a port outside 1 to 65535.
    static std::optional<KitchenEndpoint> tryParse(const std::optional<QString>& text);

    const QString& host() const { return m_host; }
    quint16 port() const { return m_port; }

    /// The host alone on the default port, else "host:port".
    QString toString() const;
    /// ws://host:port/tepali-cocina
    QUrl uri() const;
    /// http://host:port/tepali-cocina/reto?v=3
    QUrl challengeUri() const;

    bool operator==(const KitchenEndpoint& other) const = default;

private:
    QString m_host;
    quint16 m_port;
};

size_t qHash(const KitchenEndpoint& endpoint, size_t seed = 0);

} // namespace tepali
