/*
 * Checks the private address filter, the candidate list and the scanner's probing. The scanner
 * receives its address source and its connector through the constructor, so the tests swap in
 * small coroutines and need no real LAN. A scan asks the lister for addresses, expands them into
 * candidates and hands those to the connector, and QCoro::waitFor runs the event loop until the
 * task is done.
 */
#include "tepali_data/kitchen/lan_network.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

namespace tepali {
namespace {

using namespace std::chrono_literals;

TEST(LanNetworkTest, TellsPrivateAddresses) {
    // The 172.x texts sit on both sides of the /12 limits: 172.15 and 172.32 fall outside, 172.16
    // and 172.31 inside. The malformed ones have an octet of 256, too few or too many parts, or a
    // letter.
    const std::pair<const char*, bool> cases[] = {
        {"172.15.0.1", false},  {"172.32.0.1", false}, {"172.16.0.1", true},  {"172.31.255.1", true},
        {"10.1.2.3", true},     {"192.168.0.1", true}, {"127.0.0.1", false},  {"169.254.1.1", false},
        {"10.0.0.256", false},  {"10.0.0", false},     {"10.0.0.1.2", false}, {"10.a.0.1", false},
        {"192.169.0.1", false}, {"", false},
    };
    for (const auto& [text, privateAddress] : cases) {
        EXPECT_EQ(isPrivateIPv4(text), privateAddress) << text;
    }
}

TEST(LanNetworkTest, ListsPrivateAddressesOnceInTextOrder) {
    EXPECT_EQ(privateAddressesOf({"192.168.1.5", "127.0.0.1", "10.0.0.9", "192.168.1.5", "fe80::1"}),
              QStringList({"10.0.0.9", "192.168.1.5"}));
    // Text order compares characters, not numbers: at the third octet "1" of 10 sorts before "9".
    EXPECT_EQ(privateAddressesOf({"192.168.9.2", "192.168.10.2"}),
              QStringList({"192.168.10.2", "192.168.9.2"}));
    // The interfaces differ from machine to machine, so only a property is checked: filtering the
    // result again must change nothing.
    const QStringList own = QCoro::waitFor(localLanAddresses());
    EXPECT_EQ(own, privateAddressesOf(own));
}

TEST(LanNetworkTest, CandidatesCoverEachSlash24OnceAndSkipTheOwnAddress) {
    const QStringList single = KitchenScanner::candidates({"192.168.1.20"});
    // Hosts 1 to 254 make 254 addresses, and leaving out the own .20 gives 253.
    EXPECT_EQ(single.size(), 253);
    EXPECT_EQ(single.first(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(single.last(), QStringLiteral("192.168.1.254"));
    EXPECT_FALSE(single.contains("192.168.1.20"));

    // The second address's pass adds the first address, which the first pass skipped.
    QStringList twice = KitchenScanner::candidates({"192.168.1.5", "192.168.1.9"});
    // The first pass gives 253 hosts without .5. In the second pass only .5 is new, so the total
    // is 254 and .5 comes last.
    EXPECT_EQ(twice.size(), 254);
    EXPECT_EQ(twice.last(), QStringLiteral("192.168.1.5"));
    // removeDuplicates returns how many entries it removed, so 0 means that there were no repeats.
    EXPECT_EQ(twice.removeDuplicates(), 0);

    EXPECT_TRUE(KitchenScanner::candidates({}).isEmpty());
    EXPECT_EQ(KitchenScanner::candidates({"10.0.0.1", "bad"}).size(), 253);
}

TEST(LanNetworkTest, WithoutAddressesNothingIsProbed) {
    int probes = 0;
    const KitchenScanner scanner(
        400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList(); },
        [&](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> {
            ++probes;
            co_return false;
        });
    EXPECT_TRUE(QCoro::waitFor(scanner.findOpen()).isEmpty());
    EXPECT_EQ(probes, 0);
}

TEST(LanNetworkTest, RunsAtMostTheGivenNumberOfProbesAtOnce) {
    int running = 0;
    int mostRunning = 0;
    QStringList probed;
    const KitchenScanner scanner(
        400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList{"127.0.0.1"}; },
        [&](QString host, quint16 port, std::chrono::milliseconds timeout) -> QCoro::Task<bool> {
            EXPECT_TRUE(host.startsWith("127.0.0."));
            EXPECT_EQ(port, 45800);
            EXPECT_EQ(timeout, 400ms);
            probed.append(host);
            mostRunning = std::max(mostRunning, ++running);
            // The pause suspends the probe while it counts as running, so that others can overlap
            // with it and the peak can be measured.
            co_await QCoro::sleepFor(2ms);
            --running;
            co_return host == "127.0.0.200" || host == "127.0.0.3";
        });
    const QStringList found = QCoro::waitFor(scanner.findOpen());
    // An exact match also shows that the slots are really used: 253 candidates are more than
    // enough to fill 48.
    EXPECT_EQ(mostRunning, 48);
    EXPECT_EQ(probed.size(), 253);
    EXPECT_EQ(probed.removeDuplicates(), 0);
    EXPECT_EQ(found, QStringList({"127.0.0.3", "127.0.0.200"}));
}

TEST(LanNetworkTest, RealProbesFindListeningLoopbackHosts) {
    // Two listeners on one port of two loopback addresses; every other 127.0.0.x refuses at once.
    QTcpServer first;
    // Port 0 lets the system pick a free port, which the second listener then shares on another
    // address.
    ASSERT_TRUE(first.listen(QHostAddress("127.0.0.7"), 0));
    const quint16 port = first.serverPort();
    QTcpServer second;
    ASSERT_TRUE(second.listen(QHostAddress("127.0.0.9"), port));

    const KitchenScanner scanner(
        400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList{"127.0.0.1"}; },
        [port](QString host, quint16, std::chrono::milliseconds timeout) -> QCoro::Task<bool> {
            if (!host.startsWith("127.")) {
                ADD_FAILURE() << "probe outside loopback: " << host.toStdString();
                co_return false;
            }
            // The port the scanner passes in is ignored and the listeners' port is used, so 45800
            // need not be free here.
            co_return co_await tcpProbe(host, port, timeout);
        });
    QStringList found = QCoro::waitFor(scanner.findOpen());
    // Real connections may open in either order, so the result is sorted before it is compared.
    found.sort();
    EXPECT_EQ(found, QStringList({"127.0.0.7", "127.0.0.9"}));
}

} // namespace
} // namespace tepali
