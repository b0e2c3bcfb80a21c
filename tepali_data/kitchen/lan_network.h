#pragma once

#include <chrono>
#include <functional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tepali {

/// True for a dotted IPv4 text in 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16; loopback and
/// link-local addresses are not private.
bool isPrivateIPv4(const QString& text);

/// The private IPv4 addresses among `addresses`, without repeats, in plain text order.
QStringList privateAddressesOf(const QStringList& addresses);

/// The private IPv4 addresses of this machine's network interfaces, without repeats, sorted as texts.
QCoro::Task<QStringList> localLanAddresses();

/// Opens a TCP connection to host and port and closes it at once; true when it opened in time.
QCoro::Task<bool> tcpProbe(QString host, quint16 port, std::chrono::milliseconds timeout);

/// Finds the hosts of this machine's private /24 networks that accept a TCP connection on the
/// kitchen link's port. It proves nothing about them: the client still connects and checks.
class KitchenScanner {
public:
    using AddressLister = std::function<QCoro::Task<QStringList>()>;
    using Connector =
        std::function<QCoro::Task<bool>(QString host, quint16 port, std::chrono::milliseconds timeout)>;

    static constexpr std::chrono::milliseconds standardProbeTimeout{400};
    static constexpr int standardParallelProbes = 48;

    KitchenScanner(std::chrono::milliseconds probeTimeout, int parallelProbes, AddressLister localAddresses,
                   Connector connector);

    /// The scanner of the kitchen display client: 400 ms per probe, 48 at once, this machine's
    /// own interfaces and real TCP connections.
    static KitchenScanner standard();

    std::chrono::milliseconds probeTimeout() const { return m_probeTimeout; }
    int parallelProbes() const { return m_parallelProbes; }

    /// Every other host of the /24 network of each address, in order, without repeats.
    static QStringList candidates(const QStringList& localAddresses);

    /// The hosts that accepted a connection on port 45800, in the order their connections opened.
    QCoro::Task<QStringList> findOpen() const;

private:
    std::chrono::milliseconds m_probeTimeout;
    int m_parallelProbes;
    AddressLister m_localAddresses;
    Connector m_connector;
};

} // namespace tepali
