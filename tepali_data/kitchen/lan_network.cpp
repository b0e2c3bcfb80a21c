/*
 * Looks for kitchen displays by trying TCP connections to the neighbours of this device's private
 * IPv4 addresses. A scan lists the local addresses, expands each into the hosts that share its
 * first three numbers, and lets a limited number of coroutines work through that one list. The
 * address lister and the connector are passed in, so the scan itself does not depend on real
 * network access.
 */
#include "tepali_data/kitchen/lan_network.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSet>
#include <QTcpSocket>

#include "tepali_data/async/signal_wait.h"
#include "tepali_data/kitchen/kitchen_lan.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

// Shared by the probes of one scan and kept alive by their shared pointers. No lock guards it: its
// fields change only between suspension points, which relies on the probes being resumed on one
// thread.
struct ScanState {
    QStringList candidates;
    qsizetype next = 0;
    QStringList found;
};

// Takes its arguments by value, so the coroutine keeps its own copies while it is suspended.
QCoro::Task<> runProbe(std::shared_ptr<ScanState> state, KitchenScanner::Connector connector,
                       std::chrono::milliseconds timeout) {
    while (state->next < state->candidates.size()) {
        // The index advances before the first suspension, so no two probes take the same host.
        const QString host = state->candidates.at(state->next++);
        bool open = false;
        try {
            open = co_await connector(host, KitchenLan::defaultPort, timeout);
        } catch (const std::exception& error) {
            qCWarning(kitchenLinkLog).noquote()
                << "Probing" << host << "for a kitchen display failed:" << failureReason(error);
            open = false;
        }
        if (open) {
            // Hosts are added as their probes finish, so the result is not in address order.
            state->found.append(host);
        }
    }
}

} // namespace

bool isPrivateIPv4(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) {
        return false;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok);
        // Text that is not a number becomes -1 and falls to the same range check as 256 would.
        numbers[i] = ok ? value : -1;
        if (numbers[i] < 0 || numbers[i] > 255) {
            return false;
        }
    }
    return numbers[0] == 10 || (numbers[0] == 172 && numbers[1] >= 16 && numbers[1] <= 31) ||
           (numbers[0] == 192 && numbers[1] == 168);
}

QStringList privateAddressesOf(const QStringList& addresses) {
    QStringList result;
    for (const QString& address : addresses) {
        if (isPrivateIPv4(address) && !result.contains(address)) {
            result.append(address);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

QCoro::Task<QStringList> localLanAddresses() {
    QStringList texts;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            texts.append(address.toString());
        }
    }
    co_return privateAddressesOf(texts);
}

QCoro::Task<bool> tcpProbe(QString host, quint16 port, std::chrono::milliseconds timeout) {
    QTcpSocket socket;
    // A kitchen display sits on the same local network: never reach it through a proxy.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(host, port);
    // Waits for either outcome: a refused connection ends the probe at once instead of at the time-out.
    const QDeadlineTimer deadline(timeout);
    // The socket can pass through several states before it settles, and each change wakes the
    // loop. Waiting only for the remaining time keeps the whole probe within one time-out: with
    // 500 ms given and 100 ms used, the next wait lasts at most 400 ms.
    while (socket.state() != QAbstractSocket::ConnectedState &&
           socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        const auto remaining = std::chrono::milliseconds(deadline.remainingTime());
        if (!co_await signalOf(&socket, &QAbstractSocket::stateChanged, remaining)) {
            break;
        }
    }
    const bool open = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    co_return open;
}

KitchenScanner::KitchenScanner(std::chrono::milliseconds probeTimeout, int parallelProbes,
                               AddressLister localAddresses, Connector connector)
    : m_probeTimeout(probeTimeout)
    , m_parallelProbes(parallelProbes)
    , m_localAddresses(std::move(localAddresses))
    , m_connector(std::move(connector)) {}

KitchenScanner KitchenScanner::standard() {
    return KitchenScanner(standardProbeTimeout, standardParallelProbes, &localLanAddresses, &tcpProbe);
}

QStringList KitchenScanner::candidates(const QStringList& localAddresses) {
    QStringList result;
    QSet<QString> seen;
    for (const QString& address : localAddresses) {
        const QStringList parts = address.split(u'.');
        if (parts.size() != 4) {
            continue;
        }
        const QString network = parts.mid(0, 3).join(u'.') + u'.';
        for (int host = 1; host <= 254; ++host) {
            const QString candidate = network + QString::number(host);
            if (candidate != address && !seen.contains(candidate)) {
                seen.insert(candidate);
                result.append(candidate);
            }
        }
    }
    return result;
}

QCoro::Task<QStringList> KitchenScanner::findOpen() const {
    // Copies first: the scanner's owner may go away while the probes run.
    const Connector connector = m_connector;
    const auto timeout = m_probeTimeout;
    const int parallelProbes = m_parallelProbes;
    auto state = std::make_shared<ScanState>();
    // The last use of a member: the lister is called before the first suspension, and everything
    // after it works on local copies.
    state->candidates = candidates(co_await m_localAddresses());
    std::vector<QCoro::Task<>> probes;
    // Each task starts running when it is created, so the probes overlap, and the loop below only
    // waits for them to end. With fewer candidates than allowed probes, one probe per candidate is
    // enough.
    for (int i = 0; i < parallelProbes && i < state->candidates.size(); ++i) {
        probes.push_back(runProbe(state, connector, timeout));
    }
    for (auto& probe : probes) {
        co_await probe;
    }
    co_return state->found;
}

} // namespace tepali
