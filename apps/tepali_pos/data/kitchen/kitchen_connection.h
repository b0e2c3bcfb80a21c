#pragma once

#include <optional>

#include <QString>

namespace tepali {

/// The state of this device's link to the kitchen display, in the order the settings read it.
enum class KitchenLinkStatus { notUsed, noKey, noKitchen, searching, connected, unreachable, otherVersion };

/// "KitchenLinkStatus." followed by the status's name.
QString toString(KitchenLinkStatus status);

/// What the screens show of the kitchen-display link.
struct KitchenConnection {
    KitchenLinkStatus status = KitchenLinkStatus::notUsed;
    /// The display's name, only while connected.
    std::optional<QString> peerName;
    /// The text of the endpoint the client tries now.
    std::optional<QString> endpoint;
    /// The address typed on this device.
    std::optional<QString> manualAddress;
    /// This device's kitchen orders still waiting for the display.
    int waiting = 0;

    bool operator==(const KitchenConnection&) const = default;
};

} // namespace tepali
