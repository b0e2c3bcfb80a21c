/*
 * Builds a scanner from two stubs: the address lookup yields an empty list and the probe answers
 * false without opening a socket.
 */
#include "tepali_data/testing/silent_kitchen_scanner.h"

#include <chrono>

#include <QStringList>

namespace tepali {

KitchenScanner silentKitchenScanner() {
    return KitchenScanner(
        KitchenScanner::standardProbeTimeout, KitchenScanner::standardParallelProbes,
        []() -> QCoro::Task<QStringList> { co_return QStringList(); },
        [](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> { co_return false; });
}

} // namespace tepali
