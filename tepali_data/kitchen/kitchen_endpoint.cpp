/*
 * Turns typed address text into a host and port, and turns these back into text and into the
 * WebSocket and challenge addresses. Parsing keeps the host as written, so leading zeros survive
 * in the text form and count in comparisons; the two URL builders convert it to plain decimal at
 * the last moment.
 */
#include "tepali_data/kitchen/kitchen_endpoint.h"

#include <utility>

#include <QRegularExpression>
#include <QUrlQuery>

#include "tepali_core/base/ipv4_text.h"

namespace tepali {

KitchenEndpoint::KitchenEndpoint(QString host, quint16 port)
    : m_host(std::move(host))
    , m_port(port) {}

std::optional<KitchenEndpoint> KitchenEndpoint::tryParse(const std::optional<QString>& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,3}(?:\.\d{1,3}){3})(?::(\d{2,5}))?$)"));
    const auto match = pattern.match(text.value_or(QString()).trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString host = match.captured(1);
    for (const QString& part : host.split(u'.')) {
        if (part.toInt() > 255) {
            return std::nullopt;
        }
    }
    const QString portText = match.captured(2);
    const int port = portText.isEmpty() ? KitchenLan::defaultPort : portText.toInt();
    // Two to five digits pass the pattern, so 00 and 65536 are stopped here, before the cast to
    // quint16 would wrap 65536 to 0.
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return KitchenEndpoint(host, quint16(port));
}

QString KitchenEndpoint::toString() const {
    return m_port == KitchenLan::defaultPort ? m_host : m_host + u':' + QString::number(m_port);
}

QUrl KitchenEndpoint::uri() const {
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(plainDecimalIPv4(m_host));
    url.setPort(m_port);
    url.setPath(QString::fromLatin1(KitchenLan::webSocketPath));
    return url;
}

QUrl KitchenEndpoint::challengeUri() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(plainDecimalIPv4(m_host));
    url.setPort(m_port);
    url.setPath(QString::fromLatin1(KitchenLan::challengePath));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(KitchenLan::versionText));
    url.setQuery(query);
    return url;
}

// Hashes the two fields that operator== compares, so equal endpoints hash alike.
size_t qHash(const KitchenEndpoint& endpoint, size_t seed) {
    return qHashMulti(seed, endpoint.host(), endpoint.port());
}

} // namespace tepali
